"""Interface sounds that need more than one sox synth line: the screen
transition whoosh, the achievement arpeggio and the trailer coupling."""
import math

import synth_lib as sl
from synth_lib import SR


def transition():
    """Air whoosh: noise through a band-pass sweeping up and back down,
    swelling in the middle."""
    n = sl.seconds(0.75)
    x = sl.noise(n, sl.rng(7))
    cut, env = [], []
    for i in range(n):
        t = i / n
        bump = math.sin(math.pi * t)
        cut.append(350.0 + 3200.0 * bump ** 1.5)
        env.append(bump ** 2.2)
    y = sl.svf(x, cut, q=1.6, mode="bp")
    return sl.apply(y, env)


def achievement():
    """Bright rising arpeggio (C major up to the high C) that rings into a
    held chord."""
    notes = [72, 76, 79, 84, 88]
    step = sl.seconds(0.085)
    n = step * len(notes) + sl.seconds(1.0)
    out = [0.0] * n
    for k, m in enumerate(notes):
        f = sl.midi_hz(m)
        ln = n - k * step
        tone = [a + 0.3 * b + 0.12 * c for a, b, c in
                zip(sl.sine(f, ln), sl.sine(2 * f, ln), sl.square(f, ln, 0.3))]
        tone = sl.apply(tone, sl.exp_decay(ln, 0.45 if k == len(notes) - 1 else 0.3))
        sl.mix_into(out, tone, k * step, 0.5)
    fade = sl.envelope(n, 0.0, 0.0, 1.0, 0.25)
    return sl.apply(out, fade)


def _ring(freqs, taus, n, gains):
    out = [0.0] * n
    for f, tau, g in zip(freqs, taus, gains):
        sl.mix_into(out, sl.apply(sl.sine(f, n), sl.exp_decay(n, tau, 0.0005)), 0, g)
    return out


def trailer_attach():
    """Heavy metallic clunk of the coupling jaws, then the latch snapping
    shut a quarter second later."""
    r = sl.rng(19)
    n = sl.seconds(0.75)
    out = [0.0] * n
    thud = sl.apply(sl.sine(68.0, sl.seconds(0.3)), sl.exp_decay(sl.seconds(0.3), 0.07, 0.001))
    sl.mix_into(out, thud, 0, 0.9)
    body = _ring([412.0, 1127.0, 1781.0, 2630.0], [0.09, 0.06, 0.04, 0.025],
                 sl.seconds(0.4), [0.35, 0.3, 0.2, 0.12])
    sl.mix_into(out, body, 0, 1.0)
    hit = sl.biquad(sl.noise(sl.seconds(0.04), r), "bp", 1800, 0.8)
    sl.mix_into(out, sl.apply(hit, sl.exp_decay(len(hit), 0.008)), 0, 0.8)
    latch_at = sl.seconds(0.26)
    click = sl.biquad(sl.noise(sl.seconds(0.02), r), "hp", 2500)
    sl.mix_into(out, sl.apply(click, sl.exp_decay(len(click), 0.003)), latch_at, 0.9)
    ping = _ring([2480.0, 3710.0, 5230.0], [0.05, 0.035, 0.02], sl.seconds(0.2), [0.3, 0.2, 0.1])
    sl.mix_into(out, ping, latch_at, 1.0)
    return out


CLIPS = {"transition": transition, "achievement": achievement, "trailer_attach": trailer_attach}
