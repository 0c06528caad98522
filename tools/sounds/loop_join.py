"""How cleanly a loop's end runs into its start.

A click at a loop point is a sudden bend in the waveform. The bend at
sample i is the second difference x[i+1] - 2 x[i] + x[i-1]; the join bend
is that measure taken across the wrap. A loop joins cleanly when the
join bends no more sharply than the clip already does somewhere inside
itself (with a little slack), so the join is as smooth as the sound.
"""

SLACK = 1.25
FLOOR = 1e-4


def join_bend(x):
    n = len(x)
    return max(abs(x[0] - 2.0 * x[n - 1] + x[n - 2]), abs(x[1] - 2.0 * x[0] + x[n - 1]))


def sharpest_inner_bend(x):
    return max(abs(x[i + 1] - 2.0 * x[i] + x[i - 1]) for i in range(1, len(x) - 1))


def join_ratio(x):
    """Join bend over the allowed limit: at most 1.0 means no click."""
    return join_bend(x) / (sharpest_inner_bend(x) * SLACK + FLOOR)
