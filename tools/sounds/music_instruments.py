"""Instrument voices for the music tracks.

Each function returns one note (or drum hit) as a list of floats, roughly
peaking at 1.0; the arranger scales and places them. Voices are built from
synth_lib oscillators, filters and envelopes; drums use a fixed-seed noise
source so every build renders identical hits.
"""
import math

import synth_lib as sl
from synth_lib import SR


def _noise(seed, n):
    return sl.noise(n, sl.rng(seed))


# ---- drums -------------------------------------------------------------

def kick(variant=0):
    """Pitched-down sine thump: 150 Hz falling to ~48 Hz, plus a short click."""
    n = sl.seconds(0.38)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / SR
        f = 48.0 + 105.0 * math.exp(-t / 0.035)
        phase += sl.TWO_PI * f / SR
        amp = math.exp(-t / 0.16) * min(1.0, i / 40.0)
        out.append(math.sin(phase) * amp)
    click = sl.biquad(_noise(11 + variant, sl.seconds(0.006)), "hp", 1500)
    sl.mix_into(out, sl.apply(click, sl.exp_decay(len(click), 0.0015)), 0, 0.35)
    return out


def snare(variant=0, brush=False):
    """Noise burst (the wires) over a short 185 Hz body tone."""
    n = sl.seconds(0.32 if brush else 0.26)
    hiss = _noise(23 + variant, n)
    if brush:
        hiss = sl.biquad(sl.biquad(hiss, "lp", 5500), "hp", 900)
        env = sl.exp_decay(n, 0.09, attack=0.012)
        out = sl.apply(hiss, env)
        return [s * 1.3 for s in out]
    hiss = sl.biquad(sl.biquad(hiss, "hp", 1200), "lp", 9000)
    out = sl.apply(hiss, sl.exp_decay(n, 0.07))
    body = sl.apply(sl.sine(185.0, n), sl.exp_decay(n, 0.035))
    sl.mix_into(out, body, 0, 0.8)
    return out


def hat(variant=0, open_hat=False):
    """High-passed short noise; the open hat rings longer."""
    n = sl.seconds(0.28 if open_hat else 0.06)
    x = sl.biquad(sl.biquad(_noise(37 + variant, n), "hp", 7000), "hp", 7000)
    return sl.apply(x, sl.exp_decay(n, 0.09 if open_hat else 0.018, attack=0.0005))


def crash(variant=0):
    n = sl.seconds(1.6)
    x = sl.biquad(_noise(53 + variant, n), "hp", 4500)
    return sl.apply(x, sl.exp_decay(n, 0.45, attack=0.001))


# ---- bass --------------------------------------------------------------

def bass(style, midi, n):
    f = sl.midi_hz(midi)
    if style == "rock":
        x = sl.biquad(sl.saw(f, n), "lp", 650, 0.9)
        sub = sl.sine(f, n)
        x = [a * 0.8 + b * 0.5 for a, b in zip(x, sub)]
        env = sl.envelope(n, 0.004, 0.15, 0.65, 0.03)
    elif style == "upright":
        x = [a + 0.35 * b for a, b in zip(sl.sine(f, n), sl.sine(2 * f, n))]
        env = [e * d for e, d in zip(sl.envelope(n, 0.008, 0.1, 1.0, 0.05),
                                     sl.exp_decay(n, 0.45, attack=0.001))]
    elif style == "sub":
        tri = sl.biquad(sl.square(f, n), "lp", 300)
        x = [a + 0.4 * b for a, b in zip(sl.sine(f, n), tri)]
        env = sl.envelope(n, 0.06, 0.3, 0.8, 0.25)
    elif style == "synth":
        x = sl.biquad(sl.square(f, n, 0.35), "lp", 900, 1.4)
        env = sl.envelope(n, 0.003, 0.12, 0.55, 0.03)
    else:
        raise ValueError("unknown bass style %r" % style)
    return sl.apply(x, env)


# ---- chord instruments ---------------------------------------------------

def power_chord(midis, n, muted):
    """Overdriven saw guitar: root, fifth and octave through a soft clipper."""
    x = [0.0] * n
    for k, m in enumerate(midis):
        sl.mix_into(x, sl.saw(sl.midi_hz(m) * (1.0 + 0.0015 * k), n), 0, 0.4)
    x = [math.tanh(2.5 * s) for s in x]
    x = sl.biquad(x, "lp", 1400 if muted else 2600, 0.8)
    if muted:
        env = sl.envelope(n, 0.003, 0.06, 0.25, 0.02)
    else:
        env = sl.envelope(n, 0.005, 0.4, 0.7, 0.08)
    return sl.apply(x, env)


def pluck(midi, n, brightness=0.5, seed=0):
    """Karplus-Strong plucked string: a noise burst circulating in a delay
    line with an averaging filter, so the high partials die first."""
    f = sl.midi_hz(midi)
    period = max(2, int(round(SR / f)))
    r = sl.rng(1000 + midi * 7 + seed)
    line = [r.uniform(-1.0, 1.0) for _ in range(period)]
    # soften the excitation for a darker, rounder pick
    line = sl.one_pole_lp(line, 1500 + 9000 * brightness)
    decay = 0.996 if f < 300 else 0.993
    out = []
    ap = out.append
    prev = 0.0
    for i in range(n):
        j = i % period
        cur = line[j]
        ap(cur)
        line[j] = decay * 0.5 * (cur + prev)
        prev = cur
    rel = sl.envelope(n, 0.0, 0.0, 1.0, 0.03)
    return sl.apply(out, rel)


def pad(midis, n):
    """Slow-attack detuned saw pad, darkened with a low-pass."""
    x = [0.0] * n
    for m in midis:
        f = sl.midi_hz(m)
        for det in (-0.004, 0.004):
            sl.mix_into(x, sl.saw(f * (1.0 + det), n, phase=det * 40), 0, 0.22)
    x = sl.biquad(x, "lp", 1100, 0.7)
    return sl.apply(x, sl.envelope(n, 0.35, 0.3, 0.85, 0.5))


def stab(midis, n):
    x = [0.0] * n
    for m in midis:
        sl.mix_into(x, sl.square(sl.midi_hz(m), n, 0.4), 0, 0.3)
    x = sl.biquad(x, "lp", 2800, 0.9)
    return sl.apply(x, sl.envelope(n, 0.002, 0.09, 0.3, 0.03))


def bell(midi, n):
    """Soft mallet tone for arpeggios: sine plus a quiet octave partial."""
    f = sl.midi_hz(midi)
    x = [a + 0.25 * b for a, b in zip(sl.sine(f, n), sl.sine(2.0 * f, n))]
    return sl.apply(x, sl.exp_decay(n, 0.35, attack=0.003))


# ---- lead --------------------------------------------------------------

def lead(style, midi, n):
    f = sl.midi_hz(midi)
    if style == "saw":
        x = sl.biquad(sl.saw(f, n, vibrato=(5.5, 0.004)), "lp", 3000, 0.8)
        env = sl.envelope(n, 0.01, 0.12, 0.75, 0.06)
    elif style == "fiddle":
        x = sl.saw(f, n, vibrato=(6.0, 0.006))
        x = [a * 0.6 + b for a, b in zip(sl.biquad(x, "lp", 2200), sl.biquad(x, "bp", 1400, 1.2))]
        env = sl.envelope(n, 0.05, 0.1, 0.85, 0.08)
    elif style == "soft":
        x = [a + 0.2 * b for a, b in zip(sl.sine(f, n), sl.sine(2 * f, n))]
        x = [a + 0.15 * b for a, b in zip(x, sl.biquad(sl.square(f, n), "lp", 1200))]
        env = sl.envelope(n, 0.05, 0.2, 0.8, 0.15)
    elif style == "square":
        x = sl.biquad(sl.square(f, n, 0.25, vibrato=(6.0, 0.003)), "lp", 4200, 0.8)
        env = sl.envelope(n, 0.004, 0.1, 0.7, 0.04)
    else:
        raise ValueError("unknown lead style %r" % style)
    return sl.apply(x, env)
