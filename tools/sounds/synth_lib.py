"""Small sound-synthesis toolkit shared by the generator helpers.

Pure Python standard library, so the sound build needs nothing beyond
python3 and sox. Signals are plain lists of floats in [-1, 1] at SR Hz;
helpers write 16-bit mono WAV files that make_sounds then shapes and
encodes with sox.

Loops: anything meant to repeat seamlessly is built from periodic parts
(whole cycles in the loop length) and filtered with `circular=True`, which
runs the filter once to settle its state on the loop's own tail before the
pass that is kept, so the last sample flows into the first.
"""
import array
import math
import random
import wave

SR = 44100
TWO_PI = 2.0 * math.pi


def write_wav(path, samples, rate=SR):
    """Write mono float samples as 16-bit PCM, clipping at full scale."""
    pcm = array.array("h", (int(max(-1.0, min(1.0, s)) * 32767.0) for s in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


def seconds(n):
    return int(round(n * SR))


def noise(n, rng):
    u = rng.uniform
    return [u(-1.0, 1.0) for _ in range(n)]


def normalise(x, peak=0.9):
    m = max((abs(s) for s in x), default=0.0)
    if m <= 0.0:
        return x
    g = peak / m
    return [s * g for s in x]


def mix_into(dest, src, offset, gain=1.0):
    """Add src into dest starting at offset; src may run past dest's end."""
    if offset >= len(dest):
        return
    end = min(len(dest), offset + len(src))
    n = end - offset
    if offset < 0:
        src = src[-offset:]
        n = end
        offset = 0
    dest[offset:end] = [a + b * gain for a, b in zip(dest[offset:end], src[:n])]


def mix_wrapped(dest, src, offset, gain=1.0):
    """Add src into dest, wrapping the part past the end back to the start
    (used for loops so a tail crossing the loop point lands at the top)."""
    n = len(dest)
    for i, s in enumerate(src):
        dest[(offset + i) % n] += s * gain


def one_pole_lp(x, cutoff, circular=False):
    a = math.exp(-TWO_PI * cutoff / SR)
    b = 1.0 - a
    y = 0.0
    if circular:
        for s in x:
            y = b * s + a * y
    out = []
    ap = out.append
    for s in x:
        y = b * s + a * y
        ap(y)
    return out


def biquad(x, kind, freq, q=0.707, circular=False):
    """RBJ-cookbook biquad: kind is 'lp', 'hp' or 'bp' (0 dB peak)."""
    w0 = TWO_PI * freq / SR
    cw, sw = math.cos(w0), math.sin(w0)
    alpha = sw / (2.0 * q)
    if kind == "lp":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
    elif kind == "hp":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
    elif kind == "bp":
        b0, b1, b2 = alpha, 0.0, -alpha
    else:
        raise ValueError("biquad kind must be lp, hp or bp, got %r" % kind)
    a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    x1 = x2 = y1 = y2 = 0.0
    passes = 2 if circular else 1
    out = []
    for p in range(passes):
        keep = p == passes - 1
        for s in x:
            y = b0 * s + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, s, y1, y
            if keep:
                out.append(y)
    return out


def svf(x, cutoff, q=0.7, mode="bp", circular=False):
    """State-variable filter whose cutoff may change per sample: cutoff is
    a number or a list as long as x. mode is 'lp', 'bp' or 'hp'."""
    k = 1.0 / q
    n = len(x)
    sweep = isinstance(cutoff, list)
    ic1 = ic2 = 0.0
    out = []
    passes = 2 if circular else 1
    g = math.tan(math.pi * min(cutoff if not sweep else cutoff[0], SR * 0.45) / SR)
    for p in range(passes):
        keep = p == passes - 1
        for i in range(n):
            if sweep:
                g = math.tan(math.pi * min(cutoff[i], SR * 0.45) / SR)
            a1 = 1.0 / (1.0 + g * (g + k))
            a2 = g * a1
            a3 = g * a2
            v0 = x[i]
            v3 = v0 - ic2
            v1 = a1 * ic1 + a2 * v3
            v2 = ic2 + a2 * ic1 + a3 * v3
            ic1 = 2.0 * v1 - ic1
            ic2 = 2.0 * v2 - ic2
            if keep:
                if mode == "lp":
                    out.append(v2)
                elif mode == "bp":
                    out.append(v1)
                else:
                    out.append(v0 - k * v1 - v2)
    return out


def _blep(t, dt):
    """Polynomial band-limited step correction (removes most aliasing
    from the hard edges of saw and square waves)."""
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def saw(freq, n, phase=0.0, vibrato=None):
    """Band-limited sawtooth. vibrato: optional (rate_hz, depth_ratio)."""
    out = []
    ap = out.append
    t = phase % 1.0
    for i in range(n):
        f = freq
        if vibrato:
            f = freq * (1.0 + vibrato[1] * math.sin(TWO_PI * vibrato[0] * i / SR))
        dt = f / SR
        ap(2.0 * t - 1.0 - _blep(t, dt))
        t += dt
        if t >= 1.0:
            t -= 1.0
    return out


def square(freq, n, duty=0.5, phase=0.0, vibrato=None):
    out = []
    ap = out.append
    t = phase % 1.0
    for i in range(n):
        f = freq
        if vibrato:
            f = freq * (1.0 + vibrato[1] * math.sin(TWO_PI * vibrato[0] * i / SR))
        dt = f / SR
        v = 1.0 if t < duty else -1.0
        v += _blep(t, dt)
        t2 = (t - duty) % 1.0
        v -= _blep(t2, dt)
        ap(v)
        t += dt
        if t >= 1.0:
            t -= 1.0
    return out


def sine(freq, n, phase=0.0):
    k = TWO_PI * freq / SR
    return [math.sin(phase + k * i) for i in range(n)]


def envelope(n, attack, decay, sustain, release):
    """ADSR over n samples (times in seconds); release ends at sample n."""
    a, d, r = seconds(attack), seconds(decay), seconds(release)
    env = []
    ap = env.append
    hold_end = max(0, n - r)
    for i in range(n):
        if i < a:
            v = i / max(1, a)
        elif i < a + d:
            v = 1.0 - (1.0 - sustain) * (i - a) / max(1, d)
        else:
            v = sustain
        if i >= hold_end:
            v *= 1.0 - (i - hold_end) / max(1, r)
        ap(v)
    return env


def exp_decay(n, tau, attack=0.002):
    a = max(1, seconds(attack))
    k = 1.0 / (tau * SR)
    return [min(1.0, i / a) * math.exp(-i * k) for i in range(n)]


def apply(x, env):
    return [s * e for s, e in zip(x, env)]


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def rng(seed):
    return random.Random(seed)
