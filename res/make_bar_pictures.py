#!/usr/bin/python3
"""Draws the pictures of the control bar, the chat pane and the prize-exchange dialog.

    make_bar_pictures.py OUTDIR         the program's resources in OUTDIR:
        bar206.bmp .. bar209.bmp   the control bar's buttons, 47 x 56, 8 bits per
                                   pixel: an icon with its caption below it on the
                                   bar's steel blue (206 设置, 207 退出, 208 帮助,
                                   209 规则); no pure red (the bar's transparent
                                   colour) anywhere
        close189.bmp               the exchange dialog's close button, 34 x 23: a red
                                   button with a white cross, no magenta
        face220.ico                the chat's face button, 16 x 16, 32 bits
    make_bar_pictures.py --sheet FILE   everything on one picture, to look at

Pictures are drawn four times larger and scaled down.
"""
import math
import os
import sys

from PIL import Image, ImageDraw

sys.dont_write_bytecode = True
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "platform", "cardres"))
from make_cards import find_font  # noqa: E402
from make_icon import bmp_entry  # noqa: E402

SS = 4
STEEL = (92, 131, 164)
BAR_W, BAR_H = 47, 56
WHITE = (255, 255, 255)
INK = (255, 255, 255)
GLYPH = (236, 242, 248)
SHADOW = (52, 80, 108)


def cjk(size):
    return find_font(["wqy-microhei.ttc", "wqy-zenhei.ttc"], size)


def bar_button(rid, caption, draw_icon):
    big = Image.new("RGB", (BAR_W * SS, BAR_H * SS), STEEL)
    g = ImageDraw.Draw(big)
    # A raised tile behind the icon.
    g.rounded_rectangle([6 * SS, 3 * SS, 41 * SS, 36 * SS], radius=7 * SS, fill=(110, 150, 184),
                        outline=(150, 184, 212), width=SS)
    draw_icon(g, 23.5 * SS, 19.5 * SS, 12 * SS)
    f = cjk(12 * SS)
    box = f.getbbox(caption)
    tw = box[2] - box[0]
    x = (BAR_W * SS - tw) / 2 - box[0]
    g.text((x + SS // 2, 40 * SS - box[1] + SS // 2), caption, font=f, fill=SHADOW)
    g.text((x, 40 * SS - box[1]), caption, font=f, fill=INK)
    small = big.resize((BAR_W, BAR_H), Image.LANCZOS)
    return to_8bit(small)


def to_8bit(img):
    """An adaptive palette of at most 256 colours, with no pure red in it."""
    pal = img.quantize(colors=255, method=Image.MEDIANCUT)
    colours = pal.getpalette()[: 3 * 256]
    for i in range(0, len(colours), 3):
        if colours[i:i + 3] == [255, 0, 0]:
            colours[i + 1] = 1
    pal.putpalette(colours)
    return pal


def icon_gear(g, cx, cy, r):
    teeth = 8
    pts = []
    for k in range(teeth * 2):
        a = math.pi * 2 * k / (teeth * 2)
        rr = r if k % 2 == 0 else r * 0.74
        for d in (-0.18, 0.18):
            pts.append((cx + rr * math.cos(a + d), cy + rr * math.sin(a + d)))
    g.polygon(pts, fill=GLYPH)
    g.ellipse([cx - r * 0.36, cy - r * 0.36, cx + r * 0.36, cy + r * 0.36], fill=(110, 150, 184))


def icon_exit(g, cx, cy, r):
    # A door ajar with an arrow leaving it.
    g.rectangle([cx - r * 0.9, cy - r, cx + r * 0.1, cy + r], outline=GLYPH, width=int(r * 0.18))
    g.polygon([(cx - r * 0.9, cy - r), (cx - r * 0.25, cy - r * 0.7), (cx - r * 0.25, cy + r * 1.0),
               (cx - r * 0.9, cy + r)], fill=GLYPH)
    w = r * 0.22
    g.rectangle([cx - r * 0.05, cy - w / 2, cx + r * 0.7, cy + w / 2], fill=(255, 214, 90))
    g.polygon([(cx + r * 0.6, cy - r * 0.45), (cx + r * 1.05, cy), (cx + r * 0.6, cy + r * 0.45)],
              fill=(255, 214, 90))


def icon_help(g, cx, cy, r):
    g.ellipse([cx - r, cy - r, cx + r, cy + r], fill=GLYPH)
    f = find_font(["DejaVuSans-Bold.ttf", "LiberationSans-Bold.ttf", "wqy-zenhei.ttc"], int(r * 1.6))
    box = f.getbbox("?")
    g.text((cx - (box[0] + box[2]) / 2, cy - (box[1] + box[3]) / 2), "?", font=f, fill=(60, 96, 132))


def icon_rules(g, cx, cy, r):
    # An open book.
    g.polygon([(cx, cy - r * 0.6), (cx - r, cy - r * 0.85), (cx - r, cy + r * 0.75), (cx, cy + r)],
              fill=GLYPH)
    g.polygon([(cx, cy - r * 0.6), (cx + r, cy - r * 0.85), (cx + r, cy + r * 0.75), (cx, cy + r)],
              fill=(214, 226, 238))
    for k in range(4):
        y = cy - r * 0.35 + k * r * 0.3
        g.line([(cx - r * 0.8, y - r * 0.12), (cx - r * 0.15, y)], fill=(90, 120, 150), width=max(1, int(r * 0.08)))
        g.line([(cx + r * 0.15, y), (cx + r * 0.8, y - r * 0.12)], fill=(90, 120, 150), width=max(1, int(r * 0.08)))


def bar_buttons():
    return {
        206: bar_button(206, "设置", icon_gear),
        207: bar_button(207, "退出", icon_exit),
        208: bar_button(208, "帮助", icon_help),
        209: bar_button(209, "规则", icon_rules),
    }


def close_button():
    w, h = 34, 23
    big = Image.new("RGB", (w * SS, h * SS), (250, 250, 250))
    g = ImageDraw.Draw(big)
    g.rounded_rectangle([0, 0, w * SS - 1, h * SS - 1], radius=4 * SS, fill=(200, 36, 30), outline=(128, 20, 16),
                        width=SS)
    g.rounded_rectangle([2 * SS, 2 * SS, w * SS - 2 * SS, h * SS * 0.5], radius=3 * SS, fill=(222, 70, 60))
    cx, cy, d = w * SS / 2, h * SS / 2, 5.5 * SS
    for a, b in (((cx - d, cy - d), (cx + d, cy + d)), ((cx - d, cy + d), (cx + d, cy - d))):
        g.line([a, b], fill=WHITE, width=int(2.6 * SS))
    img = big.resize((w, h), Image.LANCZOS)
    # Corners outside the rounding stay light, never magenta.
    return img


def face_icon():
    size = 16
    big = Image.new("RGBA", (size * SS, size * SS), (0, 0, 0, 0))
    g = ImageDraw.Draw(big)
    s = SS
    g.ellipse([1 * s, 1 * s, 15 * s - 1, 15 * s - 1], fill=(255, 206, 48, 255), outline=(176, 112, 16, 255), width=s)
    g.ellipse([4.6 * s, 5 * s, 6.6 * s, 7.6 * s], fill=(60, 36, 16, 255))
    g.ellipse([9.4 * s, 5 * s, 11.4 * s, 7.6 * s], fill=(60, 36, 16, 255))
    g.arc([4 * s, 5.5 * s, 12 * s, 12.5 * s], 20, 160, fill=(120, 52, 16, 255), width=int(1.2 * s))
    return big.resize((size, size), Image.LANCZOS)


def ico_bytes(img):
    size = img.width
    px = [[img.getpixel((x, y)) for x in range(size)] for y in range(size)]
    # Fully clear where it is nearly clear, so the mask and the colours agree.
    px = [[p if p[3] >= 40 else (0, 0, 0, 0) for p in row] for row in px]
    import struct
    data = bmp_entry(px)
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), 22) + data


def write_resources(outdir):
    os.makedirs(outdir, exist_ok=True)

    def save(img, name, fmt):
        tmp = os.path.join(outdir, name + ".tmp")
        img.save(tmp, fmt)
        os.replace(tmp, os.path.join(outdir, name))

    for rid, img in bar_buttons().items():
        save(img, "bar%d.bmp" % rid, "BMP")
    save(close_button(), "close189.bmp", "BMP")
    tmp = os.path.join(outdir, "face220.ico.tmp")
    with open(tmp, "wb") as fh:
        fh.write(ico_bytes(face_icon()))
    os.replace(tmp, os.path.join(outdir, "face220.ico"))


def write_sheet(path):
    pics = [p.convert("RGBA") for p in bar_buttons().values()] + [close_button().convert("RGBA"), face_icon()]
    gap = 8
    width = sum(p.width + gap for p in pics) + gap
    height = max(p.height for p in pics) + 2 * gap
    sheet = Image.new("RGBA", (width, height), (240, 240, 240, 255))
    x = gap
    for p in pics:
        sheet.alpha_composite(p, (x, gap))
        x += p.width + gap
    sheet = sheet.resize((sheet.width * 4, sheet.height * 4), Image.NEAREST)
    sheet.save(path)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--sheet":
        write_sheet(sys.argv[2])
    elif len(sys.argv) == 2:
        write_resources(sys.argv[1])
    else:
        sys.exit(__doc__)
