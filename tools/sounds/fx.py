"""Render one Python-built effect clip to a mono WAV.

Usage: python3 fx.py CLIP OUT.wav
The clip's level is set later by make_sounds, so the WAV is written
normalised to leave headroom.
"""
import sys

import fx_cab
import fx_engine
import fx_skid
import fx_ui
import synth_lib as sl

CLIPS = {}
for module in (fx_ui, fx_cab, fx_engine, fx_skid):
    CLIPS.update(module.CLIPS)


def main(argv):
    if len(argv) != 3 or argv[1] not in CLIPS:
        sys.exit("usage: fx.py CLIP OUT.wav  (CLIP is one of: %s)" % ", ".join(sorted(CLIPS)))
    sl.write_wav(argv[2], sl.normalise(CLIPS[argv[1]](), 0.8))


if __name__ == "__main__":
    main(sys.argv)
