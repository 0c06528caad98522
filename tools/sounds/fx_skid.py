"""Tyre skid loops for tarmac, dirt and mud.

Each is a 2 s loop built from seeded noise run through circular filters,
with every modulation a whole number of cycles long, so the clip repeats
without a seam.
"""
import math

import synth_lib as sl
from synth_lib import SR

LOOP_S = 2.0


def skid_tarmac():
    """Rubber squeal: band-passed hiss plus a high tone that wavers."""
    n = sl.seconds(LOOP_S)
    r = sl.rng(61)
    hiss = sl.noise(n, r)
    hiss = [a + 0.6 * b for a, b in zip(sl.biquad(hiss, "bp", 2600, 2.5, circular=True),
                                        sl.biquad(hiss, "bp", 4300, 4.0, circular=True))]
    out = [0.0] * n
    phase = 0.0
    f0 = 1150.0
    for i in range(n):
        t = i / SR
        f = f0 + 45.0 * math.sin(sl.TWO_PI * 6.0 * t) + 30.0 * math.sin(sl.TWO_PI * 0.5 * t)
        phase += sl.TWO_PI * f / SR
        amp = 0.75 + 0.25 * math.sin(sl.TWO_PI * 1.5 * t + 1.0)
        tone = math.sin(phase) + 0.3 * math.sin(2.0 * phase) + 0.1 * math.sin(3.0 * phase)
        grip = 1.0 + 0.25 * math.sin(sl.TWO_PI * 3.0 * t)
        out[i] = 0.55 * amp * tone + 0.9 * grip * hiss[i]
    return out


def skid_dirt():
    """Gravel crunch: a dense scatter of short filtered noise bursts over a
    low rumble of loose ground."""
    n = sl.seconds(LOOP_S)
    r = sl.rng(67)
    bed = sl.biquad(sl.biquad(sl.noise(n, r), "lp", 450, circular=True), "lp", 450, circular=True)
    out = [3.0 * s * (0.8 + 0.2 * math.sin(sl.TWO_PI * 2.0 * i / SR)) for i, s in enumerate(bed)]
    grains = []
    for k in range(10):
        ln = sl.seconds(r.uniform(0.004, 0.014))
        g = sl.biquad(sl.noise(ln, r), "bp", r.uniform(700, 3600), 1.2)
        grains.append(sl.apply(g, sl.exp_decay(ln, ln / SR / 3.0, 0.0003)))
    for _ in range(int(170 * LOOP_S)):
        at = r.randrange(n)
        sl.mix_wrapped(out, grains[r.randrange(len(grains))], at, r.uniform(0.2, 1.0) ** 2)
    return out


def skid_mud():
    """Wet squelch: low-passed noise swelling slowly, a moving resonance
    and the odd sucking blub."""
    n = sl.seconds(LOOP_S)
    r = sl.rng(71)
    x = sl.noise(n, r)
    low = sl.biquad(sl.biquad(x, "lp", 320, circular=True), "lp", 320, circular=True)
    cut = [260.0 + 320.0 * (0.5 + 0.5 * math.sin(sl.TWO_PI * 2.0 * i / SR)) for i in range(n)]
    wet = sl.svf(x, cut, q=4.0, mode="bp", circular=True)
    out = []
    for i in range(n):
        t = i / SR
        swell = 0.65 + 0.35 * math.sin(sl.TWO_PI * 1.5 * t) * math.sin(sl.TWO_PI * 0.5 * t)
        out.append(swell * (4.0 * low[i] + 0.5 * wet[i]))
    for k in range(5):
        ln = sl.seconds(0.09)
        blub = []
        ph = 0.0
        for i in range(ln):
            ph += sl.TWO_PI * (140.0 + 260.0 * i / ln) / SR
            blub.append(math.sin(ph))
        blub = sl.apply(blub, sl.envelope(ln, 0.01, 0.0, 1.0, 0.06))
        sl.mix_wrapped(out, blub, int((k + r.uniform(0.1, 0.9)) * n / 5), 0.35)
    return out


CLIPS = {"skid_tarmac": skid_tarmac, "skid_dirt": skid_dirt, "skid_mud": skid_mud}
