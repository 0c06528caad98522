"""Encode a seamless loop to Ogg Vorbis so that it stays seamless.

Usage: python3 loop_encode.py IN.wav OUT.ogg QUALITY

Vorbis is lossy, and its error is largest at a file's two ends, where the
codec has no neighbouring audio; the small mismatch can tick at the loop
point. How large it is depends on the waveform where the file is cut, so
this tries the loop rotated to a number of start points, encodes each,
decodes it back and keeps the rotation whose join is smoothest. Rotating a
loop does not change how it sounds when repeated.
"""
import array
import subprocess
import sys

import loop_join

CANDIDATES = 48
GOOD_ENOUGH = 0.6
RAW = ["-t", "raw", "-e", "floating-point", "-b", "32", "-c", "1", "-r", "44100"]


def decode(path):
    res = subprocess.run(["sox", "-V1", path] + RAW + ["-"], capture_output=True, check=True)
    x = array.array("f")
    x.frombytes(res.stdout)
    return x


def encode(samples, out, quality):
    subprocess.run(["sox", "-R", "-V1"] + RAW + ["-", "-C", str(quality), out],
                   input=samples.tobytes(), check=True)


def main(argv):
    if len(argv) != 4:
        sys.exit("usage: loop_encode.py IN.wav OUT.ogg QUALITY")
    src, out, quality = argv[1], argv[2], argv[3]
    x = decode(src)
    n = len(x)
    if n < 1000:
        sys.exit("loop_encode.py: %s: only %d samples, too short to loop" % (src, n))
    trial = out + ".trial.ogg"
    best = None
    for k in range(CANDIDATES):
        off = k * n // CANDIDATES
        rotated = x[off:] + x[:off]
        encode(rotated, trial, quality)
        ratio = loop_join.join_ratio(decode(trial))
        if best is None or ratio < best[0]:
            best = (ratio, off)
        if ratio <= GOOD_ENOUGH:
            break
    ratio, off = best
    encode(x[off:] + x[:off], out, quality)
    subprocess.run(["rm", "-f", trial], check=True)
    print("loop_encode.py: %s starts %.3f s into the loop, join ratio %.2f"
          % (out, off / 44100.0, ratio))


if __name__ == "__main__":
    main(sys.argv)
