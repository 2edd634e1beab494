#!/usr/bin/python3
"""Writes the sample game's generated files into a folder: its countdown chime
(29014.wav) and two skins (skins/<name>/skin.ini with a background bitmap for the
busy-bar dialog and the table's colour)."""
import math
import os
import struct
import sys
import wave

RATE = 22050


def chime(path):
    frames = bytearray()
    n = int(RATE * 0.18)
    for i in range(n):
        t = i / RATE
        v = 0.25 * math.exp(-14 * t) * (math.sin(2 * math.pi * 880 * t) + 0.4 * math.sin(2 * math.pi * 1320 * t))
        frames += struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def bitmap(path, width, height, top, bottom):
    """A 24-bit BMP: a vertical blend from top to bottom (r, g, b), with a light
    border line, rows bottom-up as the format has them."""
    row_bytes = (width * 3 + 3) & ~3
    rows = bytearray()
    for y in range(height - 1, -1, -1):
        f = y / max(1, height - 1)
        r, g, b = (int(top[k] + (bottom[k] - top[k]) * f) for k in range(3))
        row = bytearray()
        for x in range(width):
            if x == 0 or y == 0 or x == width - 1 or y == height - 1:
                row += bytes((230, 230, 230))
            else:
                row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        rows += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + rows)


SKINS = {
    # name: (busy-bar background top, bottom, bar peak, bar base, table colour)
    # The busy-bar backgrounds are light, so the dialog's black text reads on them.
    "jade": ((226, 242, 234), (178, 214, 196), "250 200 60", "40 120 90", "20 110 80"),
    "plum": ((246, 226, 240), (214, 178, 204), "250 150 220", "120 40 100", "120 40 96"),
}


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    chime(os.path.join(out, "29014.wav"))
    for name, (top, bottom, peak, base, table) in SKINS.items():
        folder = os.path.join(out, "skins", name)
        os.makedirs(folder, exist_ok=True)
        bitmap(os.path.join(folder, "commbk.bmp"), 240, 64, top, bottom)
        with open(os.path.join(folder, "skin.ini"), "w", newline="\r\n") as f:
            f.write("[Skin]\nName=%s\n\n[BitmapResource]\nCommDlgBK=commbk.bmp\n\n"
                    "[CommColors]\nWaitBarfg=%s\nWaitBarbg=%s\n\n[Table]\nColor=%s\n" % (name, peak, base, table))


if __name__ == "__main__":
    main()
