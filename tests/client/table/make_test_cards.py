#!/usr/bin/python3
"""Writes the pictures of a test card library whose pictures tell their ids: every
card picture is one solid colour that codes its bitmap id, every mask leaves a 3 x 3
square transparent in each corner, and the tile's pixels code their place in it.

    make_test_cards.py OUTDIR VARIANT     BMPs and cards.rc in OUTDIR

VARIANT full (every picture), notile (no bitmap 28784) or zerotile (28784 is a
picture of 0 x 0 pixels).

The colour of picture id: v = id - 28500, red = v & 255, green = 0x40 | v >> 8,
blue = 0xC0. Tile pixel (x, y): red = 10 + 5 x, green = 10 + 7 y, blue = 1.
"""
import os
import struct
import sys

TILE_W, TILE_H = 40, 30
CORNER = 3


def size_of(bid):
    if bid in (28597, 28786, 28788) or 28600 <= bid < 28654:
        return 71, 96
    if bid in (28598, 28789, 28791, 28714, 28715) or 28660 <= bid < 28714:
        return 68, 50
    return 50, 68


def all_ids():
    ids = [28784, 28789, 28786, 28791, 28788, 28792, 28597, 28598, 28599, 28714, 28715]
    for f in range(54):
        ids += [28600 + f, 28660 + f, 28720 + f]
    return ids


def colour_of(bid):
    v = bid - 28500
    return v & 0xFF, 0x40 | (v >> 8), 0xC0


def bmp24(w, h, pixel):
    stride = (w * 3 + 3) // 4 * 4
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            r, g, b = pixel(x, y)
            row[x * 3:x * 3 + 3] = bytes((b, g, r))
        rows.append(bytes(row))
    bits = b"".join(rows)
    head = struct.pack("<2sIHHI", b"BM", 54 + len(bits), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(bits), 2835, 2835, 0, 0)
    return head + info + bits


def bmp1(w, h, bit):
    stride = (w + 31) // 32 * 4
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            if bit(x, y):
                row[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(row))
    bits = b"".join(rows)
    offset = 14 + 40 + 8
    head = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 1, 0, len(bits), 2835, 2835, 2, 2)
    return head + info + b"\0\0\0\0" + b"\xff\xff\xff\0" + bits


def corner(w, h):
    def bit(x, y):
        return (x < CORNER or x >= w - CORNER) and (y < CORNER or y >= h - CORNER)
    return bit


def picture(bid, variant):
    if bid == 28784:
        if variant == "zerotile":
            head = struct.pack("<2sIHHI", b"BM", 54, 0, 0, 54)
            return head + struct.pack("<IiiHHIIiiII", 40, 0, 0, 1, 24, 0, 0, 2835, 2835, 0, 0)
        return bmp24(TILE_W, TILE_H, lambda x, y: (10 + 5 * x, 10 + 7 * y, 1))
    w, h = size_of(bid)
    if bid in (28597, 28598, 28599):
        return bmp1(w, h, corner(w, h))
    col = colour_of(bid)
    return bmp24(w, h, lambda x, y: col)


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("full", "notile", "zerotile"):
        sys.exit(__doc__)
    outdir, variant = sys.argv[1], sys.argv[2]
    os.makedirs(outdir, exist_ok=True)
    lines = []
    for bid in all_ids():
        if bid == 28784 and variant == "notile":
            continue
        path = os.path.join(outdir, "t%d.bmp" % bid)
        with open(path, "wb") as fh:
            fh.write(picture(bid, variant))
        lines.append('%d BITMAP "%s"\n' % (bid, path.replace("\\", "/")))
    tmp = os.path.join(outdir, "cards.rc.tmp")
    with open(tmp, "w") as fh:
        fh.writelines(lines)
    os.replace(tmp, os.path.join(outdir, "cards.rc"))


if __name__ == "__main__":
    main()
