#!/usr/bin/python3
"""Draws the game's icon (two fanned cards on green felt) as a 32x32 and a 16x16
32-bit image in one .ico file."""
import struct
import sys


def draw(size):
    s = size / 32.0
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def inside_round_rect(x, y, x0, y0, x1, y1, r):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    for y in range(size):
        for x in range(size):
            fx, fy = (x + 0.5) / s, (y + 0.5) / s
            if inside_round_rect(fx, fy, 1, 1, 31, 31, 6):
                shade = 120 + int(40 * (1 - fy / 32))
                px[y][x] = (30, shade, 50, 255)
            # Back card, tilted by shifting rows.
            bx = fx - (fy - 16) * 0.25
            if inside_round_rect(bx, fy, 6, 6, 20, 26, 2):
                px[y][x] = (200, 40, 40, 255) if inside_round_rect(bx, fy, 8, 8, 18, 24, 1) else (250, 250, 250, 255)
            # Front card with a red diamond.
            if inside_round_rect(fx, fy, 13, 7, 27, 27, 2):
                px[y][x] = (250, 250, 250, 255)
                if abs(fx - 20) + abs(fy - 17) <= 5:
                    px[y][x] = (210, 30, 30, 255)
    return px


def bmp_entry(px):
    size = len(px)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = b""
    for y in reversed(range(size)):
        rows += b"".join(struct.pack("BBBB", b, g, r, a) for (r, g, b, a) in px[y])
    mask_row = (size + 31) // 32 * 4
    mask = b""
    for y in reversed(range(size)):
        row = bytearray(mask_row)
        for x in range(size):
            if px[y][x][3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(row)
    return header + rows + mask


def main():
    images = [bmp_entry(draw(32)), bmp_entry(draw(16))]
    sizes = [32, 16]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
