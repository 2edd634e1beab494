#!/usr/bin/python3
"""Draws the card table's own pictures.

    make_table_pictures.py OUTDIR          the program's resources in OUTDIR:
        table171.bmp   the clock digits 0..9, 13 x 23 each, 13 pixels apart, on
                       pure green (0x00FF00, left out when drawn)
        table188.bmp   the prize-exchange button, 63 x 52, on magenta (0xFF00FF)
        tool212.ico .. the tool buttons' icons, 18 x 18: 212 bombs, 213 sort high
                       to low, 214 sort low to high, 223 sort by count, 224
                       singles, 225 pairs, 226 triples
    make_table_pictures.py --skins DIR     the tickets tip of the skin folder:
        DIR/skins/skin1/GetTicketsTip/GetTicketsTip0..8.png and Digit0..9.png
    make_table_pictures.py --sheet FILE    everything on one picture, to look at

Pictures are drawn four times larger and scaled down. Edges against a colour that
is left out are cut hard (no blending into it), so no fringe of that colour shows.
"""
import math
import os
import struct
import sys

from PIL import Image, ImageDraw

# The card pictures' own font lookup (nothing is written beside that script).
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "platform", "cardres"))
from make_cards import find_font  # noqa: E402

SS = 4
GREEN_KEY = (0, 255, 0)
MAGENTA_KEY = (255, 0, 255)


def cjk(size):
    return find_font(["wqy-zenhei.ttc", "wqy-microhei.ttc"], size)


def bold(size):
    return find_font(["DejaVuSans-Bold.ttf", "LiberationSans-Bold.ttf", "wqy-zenhei.ttc"], size)


def down(img, size):
    return img.resize(size, Image.LANCZOS)


def on_key(img, key, threshold=128):
    """An RGBA picture flattened onto a key colour: opaque where alpha reaches the
    threshold (blended against black beneath), the key elsewhere."""
    out = Image.new("RGB", img.size, key)
    px, po = img.load(), out.load()
    for y in range(img.height):
        for x in range(img.width):
            r, g, b, a = px[x, y]
            if a >= threshold:
                po[x, y] = (r * a // 255, g * a // 255, b * a // 255) if a < 255 else (r, g, b)
    return out


# --- the clock digits -------------------------------------------------------------

def draw_digit_tile(d):
    """A digit of the turn clock: a bold figure on a small dark tile with a gold rim."""
    w, h = 13 * SS, 23 * SS
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    g = ImageDraw.Draw(img)
    g.rounded_rectangle([0, 0, w - 1, h - 1], radius=3 * SS, fill=(28, 22, 18, 255),
                        outline=(214, 170, 60, 255), width=SS)
    f = bold(int(19 * SS))
    text = str(d)
    box = f.getbbox(text)
    tw, th = box[2] - box[0], box[3] - box[1]
    # Narrowed to fit the tile, then centred.
    pic = Image.new("RGBA", (tw + 2 * SS, th + 2 * SS), (0, 0, 0, 0))
    ImageDraw.Draw(pic).text((SS - box[0], SS - box[1]), text, font=f, fill=(255, 206, 64, 255))
    if pic.width > w - 4 * SS:
        pic = pic.resize((w - 4 * SS, pic.height), Image.LANCZOS)
    img.alpha_composite(pic, ((w - pic.width) // 2, (h - pic.height) // 2))
    return down(img, (13, 23))


def clock_digits():
    strip = Image.new("RGBA", (143, 23), (0, 0, 0, 0))
    for d in range(10):
        strip.alpha_composite(draw_digit_tile(d), (13 * d, 0))
    # The remaining 13 pixels right of the 9 stay green.
    return on_key(strip, GREEN_KEY)


# --- the prize-exchange button ------------------------------------------------------

def exchange_button():
    w, h = 63 * SS, 52 * SS
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    g = ImageDraw.Draw(img)
    # A gift box with a golden ribbon and a bow, the words below.
    bx0, by0, bx1, by1 = 15 * SS, 12 * SS, 48 * SS, 35 * SS
    g.rounded_rectangle([bx0, by0 + 5 * SS, bx1, by1], radius=2 * SS, fill=(196, 28, 36, 255),
                        outline=(110, 10, 16, 255), width=SS)
    g.rounded_rectangle([bx0 - 2 * SS, by0, bx1 + 2 * SS, by0 + 7 * SS], radius=2 * SS, fill=(220, 40, 44, 255),
                        outline=(110, 10, 16, 255), width=SS)
    cx = (bx0 + bx1) // 2
    g.rectangle([cx - 3 * SS, by0, cx + 3 * SS, by1], fill=(246, 200, 60, 255))
    g.ellipse([cx - 12 * SS, by0 - 9 * SS, cx - SS, by0 + SS], outline=(246, 200, 60, 255), width=3 * SS)
    g.ellipse([cx + SS, by0 - 9 * SS, cx + 12 * SS, by0 + SS], outline=(246, 200, 60, 255), width=3 * SS)
    g.ellipse([cx - 3 * SS, by0 - 3 * SS, cx + 3 * SS, by0 + 3 * SS], fill=(250, 216, 90, 255))
    f = cjk(12 * SS)
    text = "兑换"
    box = f.getbbox(text)
    tx = (w - (box[2] - box[0])) // 2 - box[0]
    ty = 37 * SS - box[1]
    for ox, oy in [(-SS, 0), (SS, 0), (0, -SS), (0, SS), (-SS, -SS), (SS, SS), (-SS, SS), (SS, -SS)]:
        g.text((tx + ox, ty + oy), text, font=f, fill=(90, 20, 10, 255))
    g.text((tx, ty), text, font=f, fill=(255, 230, 120, 255))
    return on_key(down(img, (63, 52)), MAGENTA_KEY)


# --- the tool icons -------------------------------------------------------------------

ICON = 18


def mini_card(g, x, y, w, h, label=None, col=(200, 20, 30)):
    g.rounded_rectangle([x, y, x + w, y + h], radius=SS * 1.5, fill=(252, 252, 246, 255), outline=(40, 40, 60, 255),
                        width=SS)
    if label:
        f = bold(int(h * 0.55))
        box = f.getbbox(label)
        g.text((x + (w - (box[2] - box[0])) / 2 - box[0], y + (h - (box[3] - box[1])) / 2 - box[1]), label,
               font=f, fill=col + (255,))


def icon_cards(n, label):
    s = ICON * SS
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    g = ImageDraw.Draw(img)
    w, h = 9 * SS, 13 * SS
    span = s - w - 2 * SS
    for i in range(n):
        x = SS + (span * i // max(1, n - 1) if n > 1 else (s - w) // 2 - SS)
        y = 2.5 * SS + (n - 1 - i) * 0.6 * SS
        mini_card(g, x, y, w, h, label if i == n - 1 else None)
    return img


def icon_bars(heights, arrow):
    s = ICON * SS
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    g = ImageDraw.Draw(img)
    n = len(heights)
    bw = 3 * SS
    gap = SS
    x = 2 * SS
    base = s - 2 * SS
    for i, hgt in enumerate(heights):
        col = (40, 90, 200, 255) if arrow else (200, 60, 40, 255)
        g.rectangle([x, base - hgt * SS, x + bw, base], fill=col, outline=(20, 30, 60, 255), width=SS // 2)
        x += bw + gap
    if arrow == "down":
        pts = [(s - 4.5 * SS, 2 * SS), (s - 2.5 * SS, 2 * SS), (s - 2.5 * SS, 10 * SS), (s - 0.5 * SS, 10 * SS),
               (s - 3.5 * SS, 15 * SS), (s - 6.5 * SS, 10 * SS), (s - 4.5 * SS, 10 * SS)]
        g.polygon(pts, fill=(30, 140, 60, 255))
    elif arrow == "up":
        pts = [(s - 4.5 * SS, 15 * SS), (s - 2.5 * SS, 15 * SS), (s - 2.5 * SS, 7 * SS), (s - 0.5 * SS, 7 * SS),
               (s - 3.5 * SS, 2 * SS), (s - 6.5 * SS, 7 * SS), (s - 4.5 * SS, 7 * SS)]
        g.polygon(pts, fill=(30, 140, 60, 255))
    return img


def icon_groups():
    """Cards stacked by groups: four, three, two, one."""
    s = ICON * SS
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    g = ImageDraw.Draw(img)
    x = 1 * SS
    for count in (4, 3, 2, 1):
        for k in range(count):
            y = s - 3 * SS - k * 3 * SS
            g.rectangle([x, y, x + 3 * SS, y + 2.2 * SS], fill=(252, 252, 246, 255), outline=(30, 40, 80, 255),
                        width=SS // 2)
        x += 4.2 * SS
    return img


def icon_bomb():
    s = ICON * SS
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    g = ImageDraw.Draw(img)
    cx, cy, r = 7.5 * SS, 11 * SS, 6 * SS
    g.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(30, 30, 36, 255), outline=(0, 0, 0, 255), width=SS // 2)
    g.ellipse([cx - r * 0.55, cy - r * 0.6, cx - r * 0.05, cy - r * 0.15], fill=(150, 150, 170, 255))
    g.rectangle([cx + 2.5 * SS, cy - 6.5 * SS, cx + 5.5 * SS, cy - 4 * SS], fill=(60, 60, 70, 255))
    g.line([(cx + 4 * SS, cy - 6.5 * SS), (cx + 6 * SS, cy - 9 * SS), (cx + 8 * SS, cy - 9.5 * SS)],
           fill=(150, 110, 60, 255), width=SS)
    sx, sy = cx + 9 * SS, cy - 10 * SS
    for k in range(8):
        a = k * math.pi / 4
        rr = 2.6 * SS if k % 2 == 0 else 1.6 * SS
        g.line([(sx, sy), (sx + rr * math.cos(a), sy + rr * math.sin(a))], fill=(255, 190, 30, 255), width=SS)
    g.ellipse([sx - SS, sy - SS, sx + SS, sy + SS], fill=(255, 240, 120, 255))
    return img


def tool_icons():
    return {
        212: icon_bomb(),
        213: icon_bars([10, 8, 6, 4], "down"),
        214: icon_bars([4, 6, 8, 10], "up"),
        223: icon_groups(),
        224: icon_cards(1, "1"),
        225: icon_cards(2, "2"),
        226: icon_cards(3, "3"),
    }


def ico_bytes(img):
    """One 32-bit image with its AND mask, as an .ico file."""
    img = down(img, (ICON, ICON))
    size = ICON
    px = img.load()
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = b""
    for y in reversed(range(size)):
        rows += b"".join(struct.pack("BBBB", *(px[x, y][2], px[x, y][1], px[x, y][0], px[x, y][3]))
                         for x in range(size))
    stride = (size + 31) // 32 * 4
    mask = b""
    for y in reversed(range(size)):
        row = bytearray(stride)
        for x in range(size):
            if px[x, y][3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(row)
    data = header + rows + mask
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), 22) + data


# --- the tickets tip (skin pictures) ------------------------------------------------

TIP_W, TIP_H = 200, 56


def tip_frame(k):
    """Frames 0..8: the banner grows in (0..3), stands (4), shrinks away (5..8).
    Every frame has the first one's size; the banner is scaled inside it."""
    scale = [0.25, 0.5, 0.75, 0.92, 1.0, 0.92, 0.75, 0.5, 0.25][k]
    big = Image.new("RGBA", (TIP_W * SS, TIP_H * SS), (0, 0, 0, 0))
    g = ImageDraw.Draw(big)
    w, h = TIP_W * SS * scale, TIP_H * SS * scale
    x0, y0 = (TIP_W * SS - w) / 2, (TIP_H * SS - h) / 2
    g.rounded_rectangle([x0, y0, x0 + w - 1, y0 + h - 1], radius=12 * SS * scale, fill=(255, 246, 206, 236),
                        outline=(214, 140, 30, 255), width=max(SS, int(2 * SS * scale)))
    if scale >= 0.74:
        f = cjk(int(15 * SS * scale))
        text = "恭喜获得奖券"
        box = f.getbbox(text)
        g.text((x0 + 10 * SS * scale - box[0], y0 + (h - (box[3] - box[1])) / 2 - box[1]), text, font=f,
               fill=(170, 40, 20, 255))
    return down(big, (TIP_W, TIP_H))


def tip_digit(d):
    w, h = 12, 20
    big = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    g = ImageDraw.Draw(big)
    f = bold(int(19 * SS))
    text = str(d)
    box = f.getbbox(text)
    x = (w * SS - (box[2] - box[0])) / 2 - box[0]
    y = (h * SS - (box[3] - box[1])) / 2 - box[1]
    g.text((x, y), text, font=f, fill=(230, 60, 20, 255), stroke_width=SS, stroke_fill=(255, 255, 255, 255))
    return down(big, (w, h))


# --- output ---------------------------------------------------------------------------

def write_resources(outdir):
    os.makedirs(outdir, exist_ok=True)

    def save(img, name, fmt):
        tmp = os.path.join(outdir, name + ".tmp")
        img.save(tmp, fmt)
        os.replace(tmp, os.path.join(outdir, name))

    save(clock_digits(), "table171.bmp", "BMP")
    save(exchange_button(), "table188.bmp", "BMP")
    for rid, img in tool_icons().items():
        tmp = os.path.join(outdir, "tool%d.ico.tmp" % rid)
        with open(tmp, "wb") as fh:
            fh.write(ico_bytes(img))
        os.replace(tmp, os.path.join(outdir, "tool%d.ico" % rid))


def write_skins(root):
    folder = os.path.join(root, "skins", "skin1", "GetTicketsTip")
    os.makedirs(folder, exist_ok=True)
    for k in range(9):
        tip_frame(k).save(os.path.join(folder, "GetTicketsTip%d.png" % k), "PNG")
    for d in range(10):
        tip_digit(d).save(os.path.join(folder, "Digit%d.png" % d), "PNG")


def write_sheet(path):
    pics = [clock_digits().convert("RGBA"), exchange_button().convert("RGBA")]
    pics += [down(i, (ICON, ICON)) for i in tool_icons().values()]
    pics += [tip_frame(k) for k in (0, 2, 4)] + [tip_digit(d) for d in range(10)]
    gap = 8
    width = max(p.width for p in pics) * 2 + 2 * gap
    height = sum(p.height + gap for p in pics) + gap
    sheet = Image.new("RGBA", (width, height), (18, 98, 44, 255))
    y = gap
    for p in pics:
        sheet.alpha_composite(p, (gap, y))
        y += p.height + gap
    sheet.save(path)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--skins":
        write_skins(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "--sheet":
        write_sheet(sys.argv[2])
    elif len(sys.argv) == 2:
        write_resources(sys.argv[1])
    else:
        sys.exit(__doc__)
