"""Diesel engine sounds: start-up, and the idle and under-load loops.

A diesel's rumble is a train of combustion pulses (one per cylinder
firing) ringing the block's low resonances, plus mechanical clatter. The
loops hold a whole number of firing pulses and of every periodic part, and
their filters run circularly, so the last sample leads straight into the
first.
"""
import math

import synth_lib as sl
from synth_lib import SR

CYLINDERS = 6


def _pulse(r, bright, n_s=0.05):
    """One firing: a damped low knock with a short burst of combustion noise."""
    n = sl.seconds(n_s)
    out = [0.0] * n
    for f, tau, g in ((62.0, 0.018, 1.0), (124.0, 0.012, 0.55), (205.0, 0.008, 0.35)):
        ph = r.uniform(0, 0.4)
        sl.mix_into(out, sl.apply(sl.sine(f * r.uniform(0.97, 1.03), n, ph),
                                  sl.exp_decay(n, tau, 0.001)), 0, g)
    burst = sl.biquad(sl.noise(n, r), "lp", 500 + 2500 * bright)
    sl.mix_into(out, sl.apply(burst, sl.exp_decay(n, 0.006, 0.0005)), 0, 0.5 + bright)
    return out


def _clatter(r, n_s=0.012):
    n = sl.seconds(n_s)
    x = sl.biquad(sl.noise(n, r), "bp", 2400, 1.5)
    return sl.apply(x, sl.exp_decay(n, 0.002, 0.0003))


def _firing_loop(seed, length_s, fire_hz, bright, drive, clatter, jitter, lp):
    r = sl.rng(seed)
    n = sl.seconds(length_s)
    pulses = int(round(fire_hz * length_s / CYLINDERS)) * CYLINDERS
    rate = pulses / length_s
    variants = [_pulse(r, bright) for _ in range(6)]
    ticks = [_clatter(r) for _ in range(4)]
    # each cylinder fires a little differently; that unevenness is the lope
    cyl_gain = [1.0, 0.86, 0.95, 0.8, 1.05, 0.9]
    out = [0.0] * n
    for k in range(pulses):
        at = int(round(k * n / pulses + r.uniform(-jitter, jitter) * SR))
        g = cyl_gain[k % CYLINDERS] * r.uniform(0.88, 1.1)
        sl.mix_wrapped(out, variants[r.randrange(len(variants))], at, g)
        sl.mix_wrapped(out, ticks[r.randrange(len(ticks))], at + sl.seconds(0.004),
                       clatter * r.uniform(0.5, 1.0))
    # crank-rate throb and firing-rate hum: whole cycles in the loop
    crank = rate / CYLINDERS * 2.0
    for i in range(n):
        t = i / SR
        out[i] += 0.25 * math.sin(sl.TWO_PI * rate * t) + 0.12 * math.sin(sl.TWO_PI * crank * t)
    out = sl.biquad(out, "lp", lp, 0.7, circular=True)
    if drive:
        out = [math.tanh(drive * s) / math.tanh(drive) for s in out]
    return sl.biquad(out, "hp", 22.0, 0.7, circular=True)


def engine_idle():
    """About 650 rpm: 33 firings a second, soft and low."""
    return _firing_loop(seed=41, length_s=2.0, fire_hz=33.0, bright=0.1, drive=0.0,
                        clatter=0.18, jitter=0.0007, lp=900.0)


def engine_load():
    """Pulling hard at about 1300 rpm: denser, rougher firing with more
    harmonics, driven into soft clipping, and a faint turbo whistle."""
    out = _firing_loop(seed=43, length_s=2.0, fire_hz=66.0, bright=0.7, drive=2.2,
                       clatter=0.35, jitter=0.0012, lp=3200.0)
    n = len(out)
    peak = max(abs(s) for s in out)
    for i in range(n):
        t = i / SR
        whistle = math.sin(sl.TWO_PI * 2350.0 * t) * (0.7 + 0.3 * math.sin(sl.TWO_PI * 1.5 * t))
        out[i] += 0.03 * peak * whistle
    return out


def engine_start():
    """Starter cranking against compression, the first ragged firings,
    a rev flare and the settle to idle."""
    r = sl.rng(47)
    n = sl.seconds(2.3)
    out = [0.0] * n
    crank_end = sl.seconds(1.15)
    # starter motor: a whining saw that sags on every compression stroke
    phase = 0.0
    motor = []
    for i in range(crank_end):
        t = i / SR
        comp = 0.5 + 0.5 * math.cos(sl.TWO_PI * 4.6 * t)
        f = 95.0 + 45.0 * comp + 20.0 * min(1.0, t / 0.3)
        phase = (phase + f / SR) % 1.0
        motor.append((2.0 * phase - 1.0) * (0.35 + 0.65 * comp))
    motor = sl.biquad(motor, "lp", 1100, 0.9)
    motor = sl.apply(motor, sl.envelope(len(motor), 0.03, 0.0, 1.0, 0.12))
    sl.mix_into(out, motor, 0, 0.55)
    # firing: rate climbs from a few ragged hits to a flare, then settles
    pulses = [_pulse(r, 0.3) for _ in range(6)]
    t = 0.9
    fire_phase = 0.0
    k = 0
    step = 1.0 / SR
    i = sl.seconds(t)
    while i < n - sl.seconds(0.06):
        tt = i / SR
        if tt < 1.35:
            rate = 8.0 + 82.0 * ((tt - 0.9) / 0.45) ** 1.6
        elif tt < 1.6:
            rate = 90.0
        else:
            rate = 33.0 + 57.0 * math.exp(-(tt - 1.6) / 0.18)
        fire_phase += rate * step
        if fire_phase >= 1.0:
            fire_phase -= 1.0
            flare = 1.0 + 0.5 * math.exp(-((tt - 1.45) / 0.15) ** 2)
            g = (0.6 if tt < 1.1 else 1.0) * flare * r.uniform(0.85, 1.1)
            sl.mix_into(out, pulses[k % len(pulses)], i, g)
            k += 1
        i += 1
    # the idle hum comes up under the firings
    for i in range(sl.seconds(1.4), n):
        tt = i / SR
        out[i] += 0.2 * min(1.0, (tt - 1.4) / 0.4) * math.sin(sl.TWO_PI * 33.0 * tt)
    out = sl.biquad(out, "lp", 2200, 0.7)
    out = sl.biquad(out, "hp", 22.0, 0.7)
    return sl.apply(out, sl.envelope(n, 0.0, 0.0, 1.0, 0.08))


CLIPS = {"engine_idle": engine_idle, "engine_load": engine_load, "engine_start": engine_start}
