#!/usr/bin/env python3
"""Writes the VehicleTest terrain: a height map and a four-layer splat map.

assets/terrain/test_height.png  RGBA, 257x257: height 0..1 of the terrain's size y in 16 bits,
                                high byte in red, low byte in green (an 8-bit grey step would
                                be 12 cm on a 30 m terrain: stairs under the wheels)
assets/terrain/test_splat.png   RGBA, 257x257: weights of tarmac (r), grass (g), dirt (b), mud (a)

Image row 0 is the terrain's -z edge and column 0 its -x edge. A flat middle
with a tarmac road along z, rolling grass hills round it, a 15% and a 30%
slope to the east, and a mud patch to the west. Standard library only; the
output is the same on every run.
"""
import math
import os
import struct
import sys
import zlib

N = 257  # samples a side; with a 256 m terrain, one metre apart


def png(path, width, height, channels, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    kind = {1: 0, 4: 6}[channels]

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, kind, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def height(x, z):
    """Height 0..1 at sample (x, z); the terrain is 30 m high at 1."""
    u, v = x / (N - 1) - 0.5, z / (N - 1) - 0.5  # -0.5..0.5
    h = 0.12
    # Rolling hills away from the middle.
    r = math.hypot(u, v)
    h += 0.10 * max(0.0, r - 0.2) * (1 + math.sin(u * 17) * math.cos(v * 13))
    # Slopes to the east: 15% then 30% (rise over run in metres, 256 m wide, 30 m high).
    east = u * 256  # metres from the middle
    if 40 < east < 80:
        h += (east - 40) * 0.15 / 30
    elif east >= 80:
        h += (40 * 0.15 + min(east - 80, 30) * 0.30) / 30
    # Flatten the middle where the road and the test pad are.
    if abs(u) < 0.12 and abs(v) < 0.45:
        h = 0.12
    return max(0.0, min(1.0, h))


def weights(x, z):
    u, v = x / (N - 1) - 0.5, z / (N - 1) - 0.5
    tarmac = 1.0 if abs(u * 256) < 5 else 0.0
    mud = 1.0 if math.hypot(u * 256 + 40, v * 256) < 14 else 0.0
    dirt = 0.0 if tarmac or mud else max(0.0, min(1.0, (abs(u * 256) - 5) / 6)) * (1.0 if abs(u * 256) < 20 else 0.0)
    grass = max(0.0, 1.0 - tarmac - mud - dirt)
    total = tarmac + grass + dirt + mud
    return [int(round(255 * w / total)) for w in (tarmac, grass, dirt, mud)]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets", "terrain")
    os.makedirs(out, exist_ok=True)
    def h16(x, z):
        v = int(round(65535 * height(x, z)))
        return [v >> 8, v & 255, 0, 255]

    png(os.path.join(out, "test_height.png"), N, N, 4, [[c for x in range(N) for c in h16(x, z)] for z in range(N)])
    png(os.path.join(out, "test_splat.png"), N, N, 4,
        [[c for x in range(N) for c in weights(x, z)] for z in range(N)])
    print("wrote", out)


if __name__ == "__main__":
    main()
