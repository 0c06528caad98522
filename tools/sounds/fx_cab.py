"""Cab sounds built in Python: seat-belt chime and click, hand-brake
ratchet and the indicator relay."""
import synth_lib as sl


def seatbelt_warning():
    """One soft two-partial ding per second; the ding dies away before the
    second is out, so the clip loops as a steady warning."""
    n = sl.seconds(1.0)
    ding_len = sl.seconds(0.9)
    f = 1318.5
    tone = [a + 0.35 * b + 0.1 * c for a, b, c in
            zip(sl.sine(f, ding_len), sl.sine(2.0 * f, ding_len), sl.sine(2.76 * f, ding_len))]
    tone = sl.apply(tone, sl.exp_decay(ding_len, 0.16, attack=0.003))
    tone = sl.apply(tone, sl.envelope(ding_len, 0.0, 0.0, 1.0, 0.2))
    out = [0.0] * n
    sl.mix_into(out, tone, 0)
    return out


def _click(r, n_s, centre, tau, q=1.0):
    n = sl.seconds(n_s)
    x = sl.biquad(sl.noise(n, r), "bp", centre, q)
    return sl.apply(x, sl.exp_decay(n, tau, attack=0.0003))


def seatbelt_click():
    """Tongue sliding into the buckle, then the latch clicking home."""
    r = sl.rng(29)
    out = [0.0] * sl.seconds(0.22)
    slide = sl.biquad(sl.noise(sl.seconds(0.05), r), "bp", 2200, 0.7)
    slide = sl.apply(slide, sl.envelope(len(slide), 0.03, 0.0, 1.0, 0.015))
    sl.mix_into(out, slide, 0, 0.25)
    sl.mix_into(out, _click(r, 0.03, 3400, 0.004, 2.0), sl.seconds(0.055), 1.0)
    sl.mix_into(out, _click(r, 0.03, 1500, 0.006, 1.5), sl.seconds(0.058), 0.6)
    return out


def handbrake_apply():
    """Lever pulled up over its ratchet: clicks that quicken and rise in
    pitch as the lever travels, ending on a firmer stop."""
    r = sl.rng(31)
    out = [0.0] * sl.seconds(0.7)
    t = 0.02
    gap = 0.055
    for k in range(9):
        centre = 2200 + 160 * k
        sl.mix_into(out, _click(r, 0.025, centre, 0.004, 3.0), sl.seconds(t), 0.7 + 0.03 * k)
        tick = sl.apply(sl.sine(centre * 1.9, sl.seconds(0.02)), sl.exp_decay(sl.seconds(0.02), 0.004))
        sl.mix_into(out, tick, sl.seconds(t), 0.25)
        t += gap
        gap *= 0.93
    stop = sl.apply(sl.sine(180.0, sl.seconds(0.12)), sl.exp_decay(sl.seconds(0.12), 0.03))
    sl.mix_into(out, stop, sl.seconds(t + 0.02), 0.6)
    sl.mix_into(out, _click(r, 0.05, 1200, 0.01, 1.0), sl.seconds(t + 0.02), 0.8)
    return out


def indicator_tick():
    """Relay tick (on) and tock (off) of one flash cycle; 0.75 s loops at
    80 flashes a minute."""
    r = sl.rng(37)
    out = [0.0] * sl.seconds(0.75)
    sl.mix_into(out, _click(r, 0.03, 2600, 0.003, 2.5), 0, 1.0)
    sl.mix_into(out, _click(r, 0.03, 900, 0.005, 2.0), 0, 0.5)
    sl.mix_into(out, _click(r, 0.03, 1700, 0.003, 2.5), sl.seconds(0.375), 0.7)
    sl.mix_into(out, _click(r, 0.03, 650, 0.005, 2.0), sl.seconds(0.375), 0.4)
    return out


CLIPS = {"seatbelt_warning": seatbelt_warning, "seatbelt_click": seatbelt_click,
         "handbrake_apply": handbrake_apply, "indicator_tick": indicator_tick}
