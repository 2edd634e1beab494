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

from PIL import Image

# The card library's own writer of monochrome masks (nothing is written beside it).
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "platform",
                                "cardres"))
from make_cards import save_mask_bmp  # noqa: E402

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


def write_picture(bid, variant, path):
    if bid == 28784 and variant == "zerotile":
        # A picture of no pixels: only its headers.
        head = struct.pack("<2sIHHI", b"BM", 54, 0, 0, 54)
        with open(path, "wb") as fh:
            fh.write(head + struct.pack("<IiiHHIIiiII", 40, 0, 0, 1, 24, 0, 0, 2835, 2835, 0, 0))
    elif bid == 28784:
        tile = Image.new("RGB", (TILE_W, TILE_H))
        tile.putdata([(10 + 5 * x, 10 + 7 * y, 1) for y in range(TILE_H) for x in range(TILE_W)])
        tile.save(path, "BMP")
    elif bid in (28597, 28598, 28599):
        w, h = size_of(bid)
        mask = Image.new("1", (w, h), 0)
        for y in list(range(CORNER)) + list(range(h - CORNER, h)):
            for x in list(range(CORNER)) + list(range(w - CORNER, w)):
                mask.putpixel((x, y), 1)
        save_mask_bmp(mask, path)
    else:
        Image.new("RGB", size_of(bid), colour_of(bid)).save(path, "BMP")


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
        write_picture(bid, variant, path)
        lines.append('%d BITMAP "%s"\n' % (bid, path.replace("\\", "/")))
    tmp = os.path.join(outdir, "cards.rc.tmp")
    with open(tmp, "w") as fh:
        fh.writelines(lines)
    os.replace(tmp, os.path.join(outdir, "cards.rc"))


if __name__ == "__main__":
    main()
