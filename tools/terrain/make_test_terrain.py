#!/usr/bin/env python3
"""Writes the VehicleTest terrain: a height map and a four-layer splat map.

assets/terrain/test_height.png  RGBA, 513x513: height 0..1 of the terrain's size y in 16 bits,
                                high byte in red, low byte in green (an 8-bit grey step would
                                be 12 cm on a 30 m terrain: stairs under the wheels)
assets/terrain/test_splat.png   RGBA, 513x513: weights of tarmac (r), grass (g), dirt (b), mud (a)

Image row 0 is the terrain's -z edge and column 0 its -x edge. A flat middle
(60 m wide, 920 m long) with a tarmac road along z, rolling grass hills round it, a 15% and a 30%
slope to the east, and a mud patch to the west. Standard library only; the
output is the same on every run.
"""
import math
import os
import struct
import sys
import zlib

N = 513  # samples a side
SIZE = 1024.0  # metres a side: two metres between samples
HEIGHT = 30.0  # metres of height range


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
    """Height 0..1 at sample (x, z); the terrain is HEIGHT metres high at 1."""
    east = (x / (N - 1) - 0.5) * SIZE  # metres from the middle
    north = (z / (N - 1) - 0.5) * SIZE
    h = 0.12
    # Rolling hills away from the road.
    r = math.hypot(east / 300.0, north / 600.0)
    h += 0.08 * max(0.0, r - 0.15) * (1 + math.sin(east / 60.0) * math.cos(north / 80.0))
    # Slopes to the east: 15% from 40 m to 80 m, then 30% for 30 m (rise over run).
    if 40 < east < 80:
        h = 0.12 + (east - 40) * 0.15 / HEIGHT
    elif east >= 80:
        h = max(h, 0.12 + (40 * 0.15 + min(east - 80, 30) * 0.30) / HEIGHT)
    # Flatten the middle where the road and the test pads are.
    if abs(east) < 30 and abs(north) < 460:
        h = 0.12
    return max(0.0, min(1.0, h))


def weights(x, z):
    east = (x / (N - 1) - 0.5) * SIZE
    north = (z / (N - 1) - 0.5) * SIZE
    tarmac = 1.0 if abs(east) < 5 else 0.0
    mud = 1.0 if math.hypot(east + 40, north) < 14 else 0.0
    dirt = 0.0 if tarmac or mud else max(0.0, min(1.0, (abs(east) - 5) / 6)) * (1.0 if abs(east) < 20 else 0.0)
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
