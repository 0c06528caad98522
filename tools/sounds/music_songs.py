"""The four music tracks, written as data for music.py's arranger.

Chords are major-key scale degrees, one per bar. Patterns are 16 steps
(sixteenth notes): X loud, x medium, o soft, O open hat, D/U strum down/up,
'-' holds the previous note, '.' is silence. Bass steps name a chord tone:
1 root, 3 third, 5 fifth, 8 octave. Melody bars are eight eighth-note
tokens: a scale degree (' raises an octave, , lowers one), '-' holds, '.'
rests.
"""

# ---- music_1: driving rock, E major, 132 bpm ---------------------------

_ROCK = {"kick": "X.....x.X.x.....", "snare": "....X.......X...", "hat": "x.x.x.x.x.x.x.x."}
_ROCK_B = {"kick": "X.....x.X.x...x.", "snare": "....X.......X...", "hat": "X.x.X.x.X.x.X.x."}
_ROCK_FILL = {"kick": "X.......X.......", "snare": "....X.......XxXX", "hat": "x.x.x.x.x.x....."}

ROCK = {
    "bpm": 132, "key": 52, "seed": 101, "bass": "rock", "lead": "saw",
    "lead_gain": 0.55, "bass_gain": 0.8,
    "sections": [
        {"bars": 4, "chords": [1, 5, 6, 4],
         "drums": {"main": {"kick": "X.......X.......", "hat": "x.x.x.x.x.x.x.x."}, "fill": _ROCK_FILL},
         "parts": [{"style": "power", "pattern": "x.x.x.x.x.x.x.x.", "gain": 0.5}]},
        {"bars": 8, "chords": [1, 5, 6, 4], "drums": {"main": _ROCK, "fill": _ROCK_FILL, "crash": True},
         "bass": "1.1.1.1.1.1.1.1.",
         "parts": [{"style": "power", "pattern": "x.x.x.x.x.x.x.x.", "gain": 0.5}],
         "melody": ["1 - 3 - 5 - 3 2", "2 - 7, - 5, - . .", "3 - 1 - 6, - 1 2", "1 - 6, - 4, - 5, .",
                    "1 - 3 - 5 - 3 2", "2 - 7, - 5, - . .", "3 - 1 - 6, - 1 2", "4 - 3 - 2 - - -"]},
        {"bars": 8, "chords": [6, 4, 1, 5], "drums": {"main": _ROCK_B, "fill": _ROCK_FILL, "crash": True},
         "bass": "1.1.1.1.1.1.1.5.",
         "parts": [{"style": "power", "pattern": "X-------X-----X-", "gain": 0.45}],
         "melody": ["6 - 6 - 5 - 6 -", "1' - 6 - 4 - 3 -", "5 - 3 - 5 - 1' -", "7 - - 6 5 - - .",
                    "6 - 6 - 5 - 6 -", "1' - 6 - 4 - 3 -", "5 - 3 - 5 - 1' -", "2' - 1' - 7 - 5 -"]},
        {"bars": 8, "chords": [1, 5, 6, 4], "drums": {"main": _ROCK, "fill": _ROCK_FILL, "crash": True},
         "bass": "1.1.1.1.1.1.1.1.",
         "parts": [{"style": "power", "pattern": "x.x.x.x.x.x.x.x.", "gain": 0.5}],
         "melody": ["1 - 3 - 5 - 3 2", "2 - 7, - 5, - . .", "3 - 1 - 6, - 1 2", "1 - 6, - 4, - 5, .",
                    "1 - 3 - 5 - 3 2", "2 - 7, - 5, - . .", "3 - 1 - 6, - 1 2", "4 - 3 - 2 - - -"]},
        {"bars": 4, "chords": [4, 5, 6, 5],
         "drums": {"main": {"kick": "X.......X.......", "snare": "....X.......X...", "hat": "X...X...X...X..."},
                   "fill": _ROCK_FILL, "crash": True},
         "bass": "1-------1---5---",
         "parts": [{"style": "power", "pattern": "X---------------", "gain": 0.45}],
         "melody": ["4 - - - 5 - 6 -", "7 - - - 5 - - -", "1' - - - 7 - 6 -", "7 - - - 2' - - -"]},
        {"bars": 8, "chords": [6, 4, 1, 5], "drums": {"main": _ROCK_B, "fill": _ROCK_FILL, "crash": True},
         "bass": "1.1.1.1.1.1.1.5.",
         "parts": [{"style": "power", "pattern": "X-------X-----X-", "gain": 0.45}],
         "melody": ["6 - 6 - 5 - 6 -", "1' - 6 - 4 - 3 -", "5 - 3 - 5 - 1' -", "7 - - 6 5 - - .",
                    "6 - 6 - 5 - 6 -", "1' - 6 - 4 - 3 -", "5 - 3 - 5 - 1' -", "2' - 1' - 7 - 5 -"]},
        {"bars": 3, "chords": [1, 5, 4], "drums": {"main": _ROCK, "crash": True},
         "bass": "1.1.1.1.1.1.1.1.",
         "parts": [{"style": "power", "pattern": "x.x.x.x.x.x.x.x.", "gain": 0.5}]},
        {"bars": 1, "chords": [1], "drums": {"main": {"kick": "X..............."}, "crash": True},
         "bass": "1---------------",
         "parts": [{"style": "power", "pattern": "X---------------", "gain": 0.45}],
         "melody": ["1' - - - - - - -"]},
    ],
}

# ---- music_2: country shuffle, G major, 100 bpm --------------------------

_SHUF = {"kick": "X.......X.......", "brush": "....X.......X...", "hat": "x.x.x.x.x.x.x.x."}
_SHUF_FILL = {"kick": "X.......X.......", "brush": "....X.....x.X.XX", "hat": "x.x.x.x.x.x.x.x."}
_STRUM = "D...D.U.D...D.U."

COUNTRY = {
    "bpm": 100, "key": 55, "seed": 202, "swing": 0.62, "loose": 0.004,
    "bass": "upright", "lead": "fiddle", "lead_gain": 0.5, "bass_gain": 1.0,
    "drum_gain": {"hat": 0.6},
    "sections": [
        {"bars": 4, "chords": [1, 4, 1, 5], "drums": {"main": {"hat": "x.x.x.x.x.x.x.x."}},
         "parts": [{"style": "strum", "pattern": _STRUM, "gain": 0.8}]},
        {"bars": 8, "chords": [1, 4, 1, 5, 1, 4, 5, 1], "drums": {"main": _SHUF, "fill": _SHUF_FILL},
         "bass": "1.......5.......",
         "parts": [{"style": "strum", "pattern": _STRUM, "gain": 0.8}],
         "melody": ["5 - 3 - 5 - 6 5", "4 - 6 - 1' - 6 -", "5 - 3 - 1 - 3 -", "2 - - - . . 5, 6,",
                    "1 - 3 - 5 - 3 -", "4 - 3 - 4 - 6 -", "5 - 7 - 2' - 7 -", "1' - - - . . . ."]},
        {"bars": 8, "chords": [4, 1, 5, 1, 4, 1, 5, 1], "drums": {"main": _SHUF, "fill": _SHUF_FILL},
         "bass": "1...5...1...5...",
         "parts": [{"style": "strum", "pattern": _STRUM, "gain": 0.8}],
         "melody": ["1' - 1' - 6 - 1' -", "2' - 1' - 5 - - -", "7 - 6 - 5 - 2 -", "3 - 1 - - - 5 6",
                    "1' - 1' - 6 - 1' -", "3' - 2' - 1' - 5 -", "7 - 6 - 5 - 7 -", "1' - - - - - . ."]},
        {"bars": 8, "chords": [1, 4, 1, 5, 1, 4, 5, 1], "drums": {"main": _SHUF, "fill": _SHUF_FILL},
         "bass": "1...5...1...5...",
         "parts": [{"style": "strum", "pattern": _STRUM, "gain": 0.8}],
         "melody": ["5 - 3 - 5 - 6 5", "4 - 6 - 1' - 6 -", "5 - 3 - 1 - 3 -", "2 - - - . . 5, 6,",
                    "1 - 3 - 5 - 3 -", "4 - 3 - 4 - 6 -", "5 - 7 - 2' - 7 -", "1' - - - . . . ."]},
        {"bars": 3, "chords": [4, 5, 1], "drums": {"main": _SHUF},
         "bass": "1.......5.......",
         "parts": [{"style": "strum", "pattern": _STRUM, "gain": 0.8}]},
        {"bars": 1, "chords": [1], "drums": {"main": {"kick": "X..............."}},
         "bass": "1---------------",
         "parts": [{"style": "strum", "pattern": "D...............", "gain": 0.8}],
         "melody": ["1' - - - - - - -"]},
    ],
}

# ---- music_3: calm synth, C major (vi-IV-I-V), 84 bpm ---------------------

_CALM = {"kick": "X.........X.....", "snare": "........o.......", "hat": "o.x.o.x.o.x.o.x."}
_ARP = "X.x.X.x.X.x.X.x."

CALM = {
    "bpm": 84, "key": 48, "seed": 303, "bass": "sub", "lead": "soft",
    "lead_gain": 0.5, "bass_gain": 0.9, "drum_gain": {"kick": 0.8, "hat": 0.45},
    "sections": [
        {"bars": 4, "chords": [6, 4, 1, 5],
         "parts": [{"style": "pad", "pattern": "X---------------", "gain": 0.8},
                   {"style": "arp", "pattern": _ARP, "gain": 0.35, "stem": "keys"}]},
        {"bars": 8, "chords": [6, 4, 1, 5], "drums": {"main": _CALM, "crash": True},
         "bass": "1-------5-------",
         "parts": [{"style": "pad", "pattern": "X---------------", "gain": 0.8},
                   {"style": "arp", "pattern": _ARP, "gain": 0.35, "stem": "keys"}],
         "melody": ["3 - - - 1 - 2 -", "1 - - - 6, - - -", "5 - - - 3 - 4 -", "2 - - - - - . .",
                    "3 - - - 5 - 6 -", "6 - - - 5 - 4 -", "3 - - - 1 - 2 -", "2 - - - 7, - - -"]},
        {"bars": 8, "chords": [4, 5, 6, 1], "drums": {"main": _CALM, "crash": True},
         "bass": "1-------1---5---",
         "parts": [{"style": "pad", "pattern": "X---------------", "gain": 0.8},
                   {"style": "arp", "pattern": _ARP, "gain": 0.35, "stem": "keys"}],
         "melody": ["6 - - 5 6 - 1' -", "7 - - - 5 - - -", "1' - - 7 6 - 5 -", "5 - - - 3 - - -",
                    "6 - - 5 6 - 1' -", "2' - - - 7 - - -", "1' - - 7 6 - 3 -", "1 - - - - - - -"]},
        {"bars": 4, "chords": [6, 4, 1, 5], "drums": {"main": {"kick": "X.........X.....", "hat": "o.x.o.x.o.x.o.x."}},
         "bass": "1-------5-------",
         "parts": [{"style": "pad", "pattern": "X---------------", "gain": 0.8},
                   {"style": "arp", "pattern": _ARP, "gain": 0.35, "stem": "keys"}],
         "melody": ["3 - - - 1 - 2 -", "1 - - - 6, - - -", "5 - - - 3 - 4 -", "2 - - - - - . ."]},
        {"bars": 3, "chords": [4, 5, 1],
         "parts": [{"style": "pad", "pattern": "X---------------", "gain": 0.8},
                   {"style": "arp", "pattern": _ARP, "gain": 0.3, "stem": "keys"}]},
        {"bars": 1, "chords": [1],
         "parts": [{"style": "pad", "pattern": "X---------------", "gain": 0.8}]},
    ],
}

# ---- music_4: upbeat, F major, 140 bpm --------------------------------

_UP = {"kick": "X...X...X...X...", "snare": "....X.......X...", "hat": "x.O.x.O.x.O.x.O."}
_UP_FILL = {"kick": "X...X...X...X...", "snare": "....X...X.XXXXXX", "hat": "x.O.x.O.x.O....."}
_BREAK = {"kick": "X.......X.......", "hat": "x.x.x.x.x.x.x.x."}
_STABS = "..X...X...X...X."

UPBEAT = {
    "bpm": 140, "key": 53, "seed": 404, "bass": "synth", "lead": "square",
    "lead_gain": 0.45, "bass_gain": 0.9, "drum_gain": {"hat": 0.7},
    "sections": [
        {"bars": 4, "chords": [1, 5, 6, 4], "drums": {"main": {"kick": "X...X...X...X..."}, "fill": _UP_FILL},
         "parts": [{"style": "stab", "pattern": _STABS, "gain": 0.7}]},
        {"bars": 8, "chords": [1, 5, 6, 4], "drums": {"main": _UP, "fill": _UP_FILL, "crash": True},
         "bass": "1.8.1.8.1.8.1.8.",
         "parts": [{"style": "stab", "pattern": _STABS, "gain": 0.7}],
         "melody": ["5 . 5 . 6 5 3 .", "5 . 5 . 2 . 7, .", "6 . 6 . 1' 6 5 .", "4 . 3 . 2 - - .",
                    "5 . 5 . 6 5 3 .", "5 . 5 . 2 . 7, .", "6 . 6 . 1' 6 5 .", "4 . 6 . 5 - - ."]},
        {"bars": 8, "chords": [4, 5, 1, 6, 4, 5, 1, 1], "drums": {"main": _UP, "fill": _UP_FILL, "crash": True},
         "bass": "1.8.1.8.1.8.5.8.",
         "parts": [{"style": "stab", "pattern": _STABS, "gain": 0.7},
                   {"style": "pad", "pattern": "X---------------", "gain": 0.35, "stem": "keys"}],
         "melody": ["1' - 6 - 4 - 6 -", "7 - 5 - 2' - 7 -", "1' - 5 - 3 - 5 -", "6 - - - 1' - 6 -",
                    "1' - 6 - 4 - 6 -", "2' - 1' - 7 - 2' -", "3' - 2' - 1' - 5 -", "1' - - - . . . ."]},
        {"bars": 8, "chords": [2, 5, 1, 6], "drums": {"main": _BREAK, "fill": _UP_FILL},
         "bass": "1-------1---5---",
         "parts": [{"style": "pad", "pattern": "X---------------", "gain": 0.5, "stem": "keys"},
                   {"style": "arp", "pattern": "XxxxXxxxXxxxXxxx", "gain": 0.25}]},
        {"bars": 8, "chords": [1, 5, 6, 4], "drums": {"main": _UP, "fill": _UP_FILL, "crash": True},
         "bass": "1.8.1.8.1.8.1.8.",
         "parts": [{"style": "stab", "pattern": _STABS, "gain": 0.7}],
         "melody": ["5 . 5 . 6 5 3 .", "5 . 5 . 2 . 7, .", "6 . 6 . 1' 6 5 .", "4 . 3 . 2 - - .",
                    "5 . 5 . 6 5 3 .", "5 . 5 . 2 . 7, .", "6 . 6 . 1' 6 5 .", "4 . 6 . 5 - - ."]},
        {"bars": 8, "chords": [4, 5, 1, 6, 4, 5, 1, 1], "drums": {"main": _UP, "fill": _UP_FILL, "crash": True},
         "bass": "1.8.1.8.1.8.5.8.",
         "parts": [{"style": "stab", "pattern": _STABS, "gain": 0.7},
                   {"style": "pad", "pattern": "X---------------", "gain": 0.35, "stem": "keys"}],
         "melody": ["1' - 6 - 4 - 6 -", "7 - 5 - 2' - 7 -", "1' - 5 - 3 - 5 -", "6 - - - 1' - 6 -",
                    "1' - 6 - 4 - 6 -", "2' - 1' - 7 - 2' -", "3' - 2' - 1' - 5 -", "1' - - - . . . ."]},
        {"bars": 1, "chords": [1], "drums": {"main": {"kick": "X..............."}, "crash": True},
         "bass": "1---------------",
         "parts": [{"style": "stab", "pattern": "X---------------", "gain": 0.7}]},
    ],
}

SONGS = {"music_1": ROCK, "music_2": COUNTRY, "music_3": CALM, "music_4": UPBEAT}
