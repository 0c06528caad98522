"""Render one music track to mono stems for make_sounds to mix.

Usage: python3 music.py TRACK OUTDIR
Writes OUTDIR/TRACK_{drums,hats,bass,chords,keys,lead}.wav. make_sounds
pans and merges the stems with sox, adds room reverb, sets the level and
fades the ends.

A track (see music_songs.py) is a tempo, a key, instrument choices and a
list of sections. A section is a number of bars with one chord per bar
(scale degrees of the major key, so I-V-vi-IV is [1, 5, 6, 4]) and
16-step patterns for drums, bass and chord parts, plus a melody written in
scale degrees, eight eighth-note tokens per bar.
"""
import sys

import music_instruments as mi
import music_songs
import synth_lib as sl

MAJOR = [0, 2, 4, 5, 7, 9, 11]
STEPS = 16
VELOCITY = {"X": 1.0, "x": 0.6, "o": 0.35, "O": 0.8, "D": 1.0, "U": 0.6}
STEMS = ("drums", "hats", "bass", "chords", "keys", "lead")


def degree_pc(key, degree):
    """Pitch (MIDI, key octave) of a 1-based scale degree; degrees past 7 wrap up."""
    d = degree - 1
    return key + MAJOR[d % 7] + 12 * (d // 7)


def triad(key, degree):
    return [degree_pc(key, degree + k) for k in (0, 2, 4)]


def place(pc, low):
    """Move a pitch into the octave [low, low + 12)."""
    return low + (pc - low) % 12


def voicing(style, key, degree):
    root, third, fifth = triad(key, degree)
    if style == "power":
        r = place(root, 40)
        return [r, r + 7, r + 12]
    if style == "strum":
        r = place(root, 40)
        notes = [r, r + 7, r + 12]
        for pc in (third, fifth, root):
            n = place(pc, notes[-1] + 1)
            notes.append(n)
        return notes
    if style == "arp":
        tones = sorted(place(pc, 60) for pc in (root, third, fifth))
        return tones + [tones[0] + 12]
    return sorted(place(pc, 55) for pc in (root, third, fifth))


def parse_melody(bar_text, key):
    """Turn one bar of melody tokens into (step, midi, steps_long) notes."""
    tokens = bar_text.split()
    if len(tokens) != 8:
        raise ValueError("melody bar needs 8 tokens, got %d in %r" % (len(tokens), bar_text))
    notes = []
    for i, tok in enumerate(tokens):
        if tok in ("-", "."):
            if tok == "-" and notes and notes[-1][0] + notes[-1][2] == i * 2:
                s, m, ln = notes[-1]
                notes[-1] = (s, m, ln + 2)
            continue
        digits = tok.rstrip("',")
        octave = tok.count("'") - tok.count(",")
        notes.append((i * 2, degree_pc(key, int(digits)) + 12 * octave, 2))
    return notes


def hold_length(pattern, i):
    n = 1
    while i + n < len(pattern) and pattern[i + n] == "-":
        n += 1
    return n


def ring_length(pattern, i):
    n = 1
    while i + n < len(pattern) and pattern[i + n] in "-.":
        n += 1
    return n


class Arranger:
    def __init__(self, song):
        self.song = song
        self.key = song["key"]
        self.step_len = 60.0 / song["bpm"] / 4.0 * sl.SR
        bars = sum(sec["bars"] for sec in song["sections"])
        total = int(bars * STEPS * self.step_len) + sl.seconds(2.5)
        self.stems = {name: [0.0] * total for name in STEMS}
        self.cache = {}
        self.rng = sl.rng(song["seed"])

    def when(self, bar, step):
        t = (bar * STEPS + step) * self.step_len
        if step % 4 == 2:
            t += self.song.get("swing", 0.0) * self.step_len
        t += self.rng.uniform(-1.0, 1.0) * self.song.get("loose", 0.002) * sl.SR
        return max(0, int(t))

    def voice(self, key, make):
        if key not in self.cache:
            self.cache[key] = make()
        return self.cache[key]

    def hit(self, stem, bar, step, sound, gain):
        gain *= 1.0 + self.rng.uniform(-0.06, 0.06)
        sl.mix_into(self.stems[stem], sound, self.when(bar, step), gain)

    def drums(self, bar, pats, gains):
        for part, pat in pats.items():
            for i, ch in enumerate(pat):
                if ch == ".":
                    continue
                v = VELOCITY.get(ch, 1.0) * gains.get(part, 1.0)
                var = (bar + i) % 3
                if part == "kick":
                    self.hit("drums", bar, i, self.voice(("k", 0), mi.kick), v)
                elif part in ("snare", "brush"):
                    brush = part == "brush"
                    self.hit("drums", bar, i, self.voice(("s", var, brush),
                             lambda: mi.snare(var, brush)), v)
                elif part == "hat":
                    op = ch == "O"
                    self.hit("hats", bar, i, self.voice(("h", var, op),
                             lambda: mi.hat(var, op)), v)
                elif part == "crash":
                    self.hit("hats", bar, i, self.voice(("c", 0), mi.crash), v)
                else:
                    raise ValueError("unknown drum part %r" % part)

    def bass(self, bar, degree, pat, gain):
        root = place(degree_pc(self.key, degree), 36)
        offsets = {"1": 0, "3": None, "5": 7, "8": 12}
        for i, ch in enumerate(pat):
            if ch in ".-":
                continue
            if ch == "3":
                m = place(triad(self.key, degree)[1], root)
            else:
                m = root + offsets[ch]
            n = int(hold_length(pat, i) * self.step_len * 0.95)
            snd = self.voice(("b", m, n), lambda: mi.bass(self.song["bass"], m, n))
            self.hit("bass", bar, i, snd, gain)

    def chord_part(self, bar, degree, part):
        style, pat, gain = part["style"], part["pattern"], part.get("gain", 1.0)
        stem = part.get("stem", "chords")
        notes = voicing(style, self.key, degree)
        arp_index = 0
        for i, ch in enumerate(pat):
            if ch in ".-":
                continue
            v = VELOCITY.get(ch, 1.0) * gain
            if style in ("power", "pad", "stab"):
                n = int(hold_length(pat, i) * self.step_len)
                if style == "power":
                    muted = ch == "x"
                    snd = self.voice(("p", degree, n, muted),
                                     lambda: mi.power_chord(notes, n, muted))
                    v = gain
                elif style == "pad":
                    snd = self.voice(("pad", degree, n), lambda: mi.pad(notes, n))
                else:
                    snd = self.voice(("st", degree, n), lambda: mi.stab(notes, n))
                self.hit(stem, bar, i, snd, v)
            elif style == "strum":
                n = int(ring_length(pat, i) * self.step_len) + sl.seconds(0.05)
                strings = notes if ch == "D" else list(reversed(notes[2:]))
                for k, m in enumerate(strings):
                    snd = self.voice(("ks", m, n, k), lambda: mi.pluck(m, n, 0.45, k))
                    at = self.when(bar, i) + k * sl.seconds(0.011)
                    sl.mix_into(self.stems[stem], snd, at, v * 0.55)
            elif style == "arp":
                m = notes[arp_index % len(notes)]
                arp_index += 1
                n = int(ring_length(pat, i) * self.step_len * 2)
                snd = self.voice(("arp", m, n), lambda: mi.bell(m, n))
                self.hit(stem, bar, i, snd, v)
            else:
                raise ValueError("unknown chord style %r" % style)

    def melody(self, bar, text, gain):
        for step, m, steps in parse_melody(text, self.key + 12):
            n = int(steps * self.step_len * 0.97)
            snd = self.voice(("l", m, n), lambda: mi.lead(self.song["lead"], m, n))
            self.hit("lead", bar, step, snd, gain)

    def render(self):
        bar = 0
        for sec in self.song["sections"]:
            for b in range(sec["bars"]):
                degree = sec["chords"][b % len(sec["chords"])]
                drums = sec.get("drums")
                if drums:
                    pats = dict(drums["main"])
                    if b == sec["bars"] - 1 and "fill" in drums:
                        pats = dict(drums["fill"])
                    if b == 0 and drums.get("crash"):
                        pats["crash"] = "X..............."
                    self.drums(bar, pats, self.song.get("drum_gain", {}))
                if sec.get("bass"):
                    self.bass(bar, degree, sec["bass"], self.song.get("bass_gain", 1.0))
                for part in sec.get("parts", []):
                    self.chord_part(bar, degree, part)
                mel = sec.get("melody")
                if mel:
                    self.melody(bar, mel[b % len(mel)], self.song.get("lead_gain", 1.0))
                bar += 1
        return self.stems


def main(argv):
    if len(argv) != 3 or argv[1] not in music_songs.SONGS:
        names = ", ".join(sorted(music_songs.SONGS))
        sys.exit("usage: music.py TRACK OUTDIR  (TRACK is one of: %s)" % names)
    name, outdir = argv[1], argv[2]
    stems = Arranger(music_songs.SONGS[name]).render()
    # one gain for all stems keeps their balance; make_sounds sets the final level
    peak = max(max(abs(s) for s in samples) for samples in stems.values())
    gain = 0.9 / peak
    for stem, samples in stems.items():
        sl.write_wav("%s/%s_%s.wav" % (outdir, name, stem), [s * gain for s in samples])


if __name__ == "__main__":
    main(sys.argv)
