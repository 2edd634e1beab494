#!/usr/bin/python3
"""Draws the default portrait: a head and shoulders on a pale ground, 32 x 32 with
8 bits per pixel (a palette of a few shades), as a BMP file."""
import struct
import sys

SIZE = 32
# Palette: ground, ground shade, outline, figure, figure light.
PALETTE = [(214, 228, 240), (190, 208, 226), (58, 74, 96), (104, 128, 160), (150, 172, 200)]


def draw():
    px = [[0] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            fx, fy = x + 0.5, y + 0.5
            colour = 1 if fy > 20 else 0
            # Shoulders: the upper half of an ellipse standing on the bottom edge.
            sx, sy = (fx - 16) / 13.0, (fy - 33) / 12.0
            shoulders = sx * sx + sy * sy
            # Head: a circle above the shoulders.
            hx, hy = fx - 16, fy - 12.5
            head = hx * hx + hy * hy
            if shoulders <= 1.0 or head <= 49:
                colour = 3
                if head <= 49 and hx * hx + (hy + 2) ** 2 <= 9:
                    colour = 4
            if 1.0 < shoulders <= 1.18 and fy <= 32 and head > 49:
                colour = 2
            if 49 < head <= 60 and shoulders > 1.0:
                colour = 2
            if x in (0, SIZE - 1) or y in (0, SIZE - 1):
                colour = 2
            px[y][x] = colour
    return px


def bmp(px):
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    palette += b"\0\0\0\0" * (256 - len(PALETTE))
    rows = b"".join(bytes(px[y]) for y in reversed(range(SIZE)))  # 32 bytes a row: aligned
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 8, 0, len(rows), 2835, 2835, 256, 0)
    head = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    return head + info + palette + rows


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as f:
        f.write(bmp(draw()))
