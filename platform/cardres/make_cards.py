#!/usr/bin/python3
"""Draws the card pictures of qdcardres.dll and writes them as BMP files together
with the resource script that binds each to its bitmap id.

    make_cards.py OUTDIR            BMPs and cardres.rc in OUTDIR
    make_cards.py --sheet FILE.png  one picture of everything, to look at

Every picture is drawn four times larger than its final size and scaled down, so
edges and letters are smooth. Faces are numbered f = suit * 13 + rank, suits in
the order clubs, diamonds, hearts, spades, ranks from the three up to the ace and
then the two; 52 is the small joker and 53 the big joker.
"""
import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SS = 4  # supersampling factor
DESIGN_W, DESIGN_H = 71, 96  # the face is designed at the large size

RANKS = ["3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "2"]
SUITS = ["club", "diamond", "heart", "spade"]
RED = (200, 16, 32)
BLACK = (16, 16, 16)
GOLD = (232, 184, 40)
EDGE = (96, 96, 96)
CARD_WHITE = (252, 252, 248)

FONT_DIRS = ["/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/liberation",
             "/usr/share/fonts/truetype/wqy"]


def find_font(names, size):
    for d in FONT_DIRS:
        for n in names:
            p = os.path.join(d, n)
            if os.path.exists(p):
                return ImageFont.truetype(p, size)
    return ImageFont.load_default()


def rank_font(size):
    return find_font(["DejaVuSansCondensed-Bold.ttf", "LiberationSansNarrow-Bold.ttf",
                      "LiberationSans-Bold.ttf", "wqy-zenhei.ttc"], size)


def serif_font(size):
    return find_font(["DejaVuSerif-Bold.ttf", "LiberationSerif-Bold.ttf", "wqy-zenhei.ttc"], size)


def cjk_font(size):
    return find_font(["wqy-zenhei.ttc", "wqy-microhei.ttc"], size)


def suit_colour(suit):
    return RED if suit in ("diamond", "heart") else BLACK


# --- suit symbols, drawn as shapes so that no font is needed for them -----------

def _heart(d, s, col):
    r = 0.27 * s
    d.ellipse([0.5 * s - 2 * r + 0.02 * s, 0.08 * s, 0.5 * s + 0.02 * s, 0.08 * s + 2 * r], fill=col)
    d.ellipse([0.5 * s - 0.02 * s, 0.08 * s, 0.5 * s + 2 * r - 0.02 * s, 0.08 * s + 2 * r], fill=col)
    d.polygon([(0.5 * s - 2 * r + 0.035 * s, 0.08 * s + 1.15 * r),
               (0.5 * s + 2 * r - 0.035 * s, 0.08 * s + 1.15 * r), (0.5 * s, 0.96 * s)], fill=col)


def _spade(d, s, col):
    r = 0.25 * s
    top = 0.04 * s
    d.polygon([(0.5 * s, top), (0.5 * s + 2 * r - 0.03 * s, 0.55 * s),
               (0.5 * s - 2 * r + 0.03 * s, 0.55 * s)], fill=col)
    d.ellipse([0.5 * s - 2 * r, 0.36 * s, 0.5 * s + 0.01 * s, 0.36 * s + 2 * r - 0.02 * s], fill=col)
    d.ellipse([0.5 * s - 0.01 * s, 0.36 * s, 0.5 * s + 2 * r, 0.36 * s + 2 * r - 0.02 * s], fill=col)
    d.polygon([(0.5 * s, 0.62 * s), (0.64 * s, 0.97 * s), (0.36 * s, 0.97 * s)], fill=col)


def _club(d, s, col):
    r = 0.2 * s
    d.ellipse([0.5 * s - r, 0.05 * s, 0.5 * s + r, 0.05 * s + 2 * r], fill=col)
    d.ellipse([0.08 * s, 0.36 * s, 0.08 * s + 2 * r, 0.36 * s + 2 * r], fill=col)
    d.ellipse([0.92 * s - 2 * r, 0.36 * s, 0.92 * s, 0.36 * s + 2 * r], fill=col)
    d.rectangle([0.42 * s, 0.3 * s, 0.58 * s, 0.62 * s], fill=col)
    d.polygon([(0.5 * s, 0.5 * s), (0.66 * s, 0.97 * s), (0.34 * s, 0.97 * s)], fill=col)


def _diamond(d, s, col):
    d.polygon([(0.5 * s, 0.02 * s), (0.88 * s, 0.5 * s), (0.5 * s, 0.98 * s), (0.12 * s, 0.5 * s)],
              fill=col)


_SHAPES = {"heart": _heart, "spade": _spade, "club": _club, "diamond": _diamond}


def symbol(suit, size, col=None):
    """An RGBA picture of the suit symbol, size x size pixels."""
    size = max(4, int(round(size)))
    big = size * 4
    img = Image.new("L", (big, big), 0)
    _SHAPES[suit](ImageDraw.Draw(img), big, 255)
    alpha = img.resize((size, size), Image.LANCZOS)
    out = Image.new("RGBA", (size, size), (col or suit_colour(suit)) + (0,))
    out.putalpha(alpha)
    return out


def paste_centered(canvas, pic, cx, cy, flip=False):
    if flip:
        pic = pic.rotate(180)
    canvas.alpha_composite(pic, (int(round(cx - pic.width / 2)), int(round(cy - pic.height / 2))))


def text_pic(text, font, col, max_w=None):
    """An RGBA picture of a text cut to its ink, squeezed to max_w when wider."""
    box = font.getbbox(text)
    w, h = box[2] - box[0], box[3] - box[1]
    img = Image.new("RGBA", (w + 2, h + 2), col + (0,))
    ImageDraw.Draw(img).text((1 - box[0], 1 - box[1]), text, font=font, fill=col + (255,))
    if max_w and img.width > max_w:
        img = img.resize((int(max_w), img.height), Image.LANCZOS)
    return img


# --- the card shape ----------------------------------------------------------------

def corner_radius(w, h):
    return max(3, round(min(w, h) * 0.075))


def card_mask(w, h):
    """1 where the card is (opaque), 0 in the rounded corners; final resolution."""
    big = Image.new("L", (w * SS, h * SS), 0)
    r = corner_radius(w, h) * SS
    ImageDraw.Draw(big).rounded_rectangle([0, 0, w * SS - 1, h * SS - 1], radius=r, fill=255)
    small = big.resize((w, h), Image.LANCZOS)
    return small.point(lambda v: 255 if v >= 128 else 0)


def finish_card(img, w, h):
    """Scales a supersampled card to w x h, blackens the corners and draws its edge."""
    img = img.convert("RGB").resize((w, h), Image.LANCZOS)
    shape = card_mask(w, h)
    # Eroded with a transparent border round it, so that the edge runs along the
    # straight sides too and overlapping cards stand apart.
    padded = Image.new("L", (w + 2, h + 2), 0)
    padded.paste(shape, (1, 1))
    inner = padded.filter(ImageFilter.MinFilter(3)).crop((1, 1, w + 1, h + 1))
    edge = ImageChops.subtract(shape, inner)
    out = Image.new("RGB", (w, h), (0, 0, 0))
    out.paste(img, (0, 0), shape)
    out.paste(EDGE, (0, 0), edge)
    return out


# --- faces -------------------------------------------------------------------------

# Pip places in the design space: columns and rows inside the pip area.
PIP_LAYOUTS = {
    2: [(1, 0), (1, 1)],
    3: [(1, 0), (1, .5), (1, 1)],
    4: [(0, 0), (2, 0), (0, 1), (2, 1)],
    5: [(0, 0), (2, 0), (1, .5), (0, 1), (2, 1)],
    6: [(0, 0), (2, 0), (0, .5), (2, .5), (0, 1), (2, 1)],
    7: [(0, 0), (2, 0), (1, .25), (0, .5), (2, .5), (0, 1), (2, 1)],
    8: [(0, 0), (2, 0), (1, .25), (0, .5), (2, .5), (1, .75), (0, 1), (2, 1)],
    9: [(0, 0), (2, 0), (0, 1 / 3), (2, 1 / 3), (1, .5), (0, 2 / 3), (2, 2 / 3), (0, 1), (2, 1)],
    10: [(0, 0), (2, 0), (1, 1 / 6), (0, 1 / 3), (2, 1 / 3), (0, 2 / 3), (2, 2 / 3), (1, 5 / 6),
         (0, 1), (2, 1)],
}
PIP_COLS = [21.5, 35.5, 49.5]
PIP_TOP, PIP_BOTTOM = 17.5, 78.5
PIP_SIZE = 13.5


def draw_index(canvas, label, suit, col, joker=False):
    """Rank and suit in the top-left corner, and turned round in the bottom-right one."""
    W, H = canvas.size
    corner = Image.new("RGBA", (16 * SS, 44 * SS), (0, 0, 0, 0))
    if joker:
        f = rank_font(int(7.6 * SS))
        y = 2 * SS
        for ch in "JOKER":
            t = text_pic(ch, f, col)
            corner.alpha_composite(t, (int(7 * SS - t.width / 2), y))
            y += int(8.2 * SS)
    else:
        t = text_pic(label, rank_font(int(15 * SS)), col, max_w=12.5 * SS)
        corner.alpha_composite(t, (int(7 * SS - t.width / 2), int(2 * SS)))
        s = symbol(suit, 9.5 * SS)
        corner.alpha_composite(s, (int(7 * SS - s.width / 2), int(2 * SS + t.height + 1.5 * SS)))
    canvas.alpha_composite(corner, (int(0.5 * SS), 0))
    canvas.alpha_composite(corner.rotate(180), (W - corner.width - int(0.5 * SS), H - corner.height))


def draw_pips(canvas, n, suit):
    for col, row in PIP_LAYOUTS[n]:
        cx = PIP_COLS[col] * SS
        cy = (PIP_TOP + row * (PIP_BOTTOM - PIP_TOP)) * SS
        paste_centered(canvas, symbol(suit, PIP_SIZE * SS), cx, cy, flip=row > 0.5)


def draw_ace(canvas, suit):
    W, H = canvas.size
    size = 40 if suit == "spade" else 34
    paste_centered(canvas, symbol(suit, size * SS), W / 2, H / 2)
    if suit == "spade":  # the traditional ornate ace: a white inlay
        paste_centered(canvas, symbol("spade", 12 * SS, CARD_WHITE), W / 2, H / 2 + 1 * SS)
        paste_centered(canvas, symbol("spade", 8 * SS, BLACK), W / 2, H / 2 + 1.5 * SS)


def crown(d, cx, top, w, h, fill, outline):
    pts = [(cx - w / 2, top + h), (cx - w / 2, top + h * 0.25), (cx - w / 4, top + h * 0.6),
           (cx, top), (cx + w / 4, top + h * 0.6), (cx + w / 2, top + h * 0.25), (cx + w / 2, top + h)]
    d.polygon(pts, fill=fill, outline=outline)
    for x, y in [(cx - w / 2, top + h * 0.25), (cx, top), (cx + w / 2, top + h * 0.25)]:
        r = w * 0.07
        d.ellipse([x - r, y - r, x + r, y + r], fill=outline)


def draw_court(canvas, label, suit, col):
    """Jack, queen and king: a framed, double-headed picture."""
    x0, y0, x1, y1 = 14 * SS, 11 * SS, 57 * SS, 85 * SS
    d = ImageDraw.Draw(canvas)
    tint = (252, 232, 200) if col == RED else (220, 230, 250)
    d.rectangle([x0, y0, x1, y1], fill=tint, outline=col, width=SS)
    half = Image.new("RGBA", (x1 - x0 - 2 * SS, (y1 - y0) // 2 - SS), (0, 0, 0, 0))
    hd = ImageDraw.Draw(half)
    hw, hh = half.size
    accent = GOLD if label != "J" else (60, 140, 90)
    if label == "K":
        crown(hd, hw * 0.38, 2 * SS, 17 * SS, 9 * SS, accent, col)
    elif label == "Q":
        crown(hd, hw * 0.38, 4 * SS, 13 * SS, 7 * SS, accent, col)
        r = 1.6 * SS
        hd.ellipse([hw * 0.38 - r, 2 * SS - r, hw * 0.38 + r, 2 * SS + r], fill=col)
    else:  # the jack's cap with its feather
        hd.pieslice([hw * 0.38 - 8 * SS, 3 * SS, hw * 0.38 + 8 * SS, 19 * SS], 180, 360,
                    fill=accent, outline=col)
        hd.line([(hw * 0.38 + 5 * SS, 9 * SS), (hw * 0.38 + 12 * SS, 1 * SS)], fill=col, width=SS)
    letter = text_pic(label, serif_font(int(22 * SS)), col)
    half.alpha_composite(letter, (int(hw * 0.38 - letter.width / 2), int(hh - letter.height - 1 * SS)))
    s = symbol(suit, 12 * SS)
    half.alpha_composite(s, (int(hw * 0.8 - s.width / 2), int(hh - s.height - 3 * SS)))
    canvas.alpha_composite(half, (x0 + SS, y0 + SS))
    canvas.alpha_composite(half.rotate(180), (x1 - hw, y1 - hh))
    d.line([(x0 + SS, (y0 + y1) // 2), (x1 - SS, (y0 + y1) // 2)], fill=col, width=SS // 2)


def star(d, cx, cy, r, fill, outline=None):
    import math
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.42
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d.polygon(pts, fill=fill, outline=outline)


def draw_joker(canvas, big):
    """The jester: a hat with bells over a star and the name. The big joker is in
    colour, the small one in black and grey."""
    W, H = canvas.size
    d = ImageDraw.Draw(canvas)
    cx = W / 2
    if big:
        c1, c2, c3, ink = RED, GOLD, (40, 90, 200), RED
    else:
        c1, c2, c3, ink = (40, 40, 40), (150, 150, 150), (90, 90, 90), BLACK
    # the hat: three lobes, each ending in a bell
    top = 20 * SS
    d.polygon([(cx - 14 * SS, top + 16 * SS), (cx - 19 * SS, top + 2 * SS), (cx - 5 * SS, top + 12 * SS)],
              fill=c1)
    d.polygon([(cx + 14 * SS, top + 16 * SS), (cx + 19 * SS, top + 2 * SS), (cx + 5 * SS, top + 12 * SS)],
              fill=c3)
    d.polygon([(cx - 8 * SS, top + 16 * SS), (cx, top - 3 * SS), (cx + 8 * SS, top + 16 * SS)], fill=c2)
    for bx, by in [(cx - 19 * SS, top + 2 * SS), (cx, top - 3 * SS), (cx + 19 * SS, top + 2 * SS)]:
        r = 2.2 * SS
        d.ellipse([bx - r, by - r, bx + r, by + r], fill=c2 if big else (200, 200, 200), outline=ink)
    d.rectangle([cx - 15 * SS, top + 15 * SS, cx + 15 * SS, top + 19 * SS], fill=c2, outline=ink)
    star(d, cx, 52 * SS, 13 * SS, c1 if big else c3, ink)
    name = text_pic("大王" if big else "小王", cjk_font(int(12 * SS)), ink)
    canvas.alpha_composite(name, (int(cx - name.width / 2), int(70 * SS)))


def draw_face(f):
    """Face f at the design size, supersampled (RGBA)."""
    canvas = Image.new("RGBA", (DESIGN_W * SS, DESIGN_H * SS), CARD_WHITE + (255,))
    if f >= 52:
        big = f == 53
        draw_index(canvas, None, None, RED if big else BLACK, joker=True)
        draw_joker(canvas, big)
        return canvas
    suit, rank = SUITS[f // 13], f % 13
    label, col = RANKS[rank], suit_colour(SUITS[f // 13])
    draw_index(canvas, label, suit, col)
    if label.isdigit():
        draw_pips(canvas, int(label), suit)
    elif label == "A":
        draw_ace(canvas, suit)
    else:
        draw_court(canvas, label, suit, col)
    return canvas


# --- backs and the table ------------------------------------------------------------

def draw_back(w, h):
    """The back: a white rim around a blue field with a lattice of diamonds."""
    img = Image.new("RGB", (w * SS, h * SS), CARD_WHITE)
    d = ImageDraw.Draw(img)
    m = 3 * SS
    field = [m, m, w * SS - 1 - m, h * SS - 1 - m]
    d.rounded_rectangle(field, radius=2 * SS, fill=(28, 58, 140))
    step = 6 * SS
    lattice = Image.new("L", img.size, 0)
    ld = ImageDraw.Draw(lattice)
    for k in range(-h * SS, w * SS + h * SS, step):
        ld.line([(k, 0), (k + h * SS, h * SS)], fill=255, width=SS)
        ld.line([(k, h * SS), (k + h * SS, 0)], fill=255, width=SS)
    clip = Image.new("L", img.size, 0)
    ImageDraw.Draw(clip).rounded_rectangle([field[0] + SS, field[1] + SS, field[2] - SS, field[3] - SS],
                                           radius=SS, fill=255)
    lattice = ImageChops.multiply(lattice, clip)
    img.paste((110, 150, 230), (0, 0), lattice)
    # a small emblem in the middle
    cx, cy = w * SS / 2, h * SS / 2
    r = min(w, h) * SS * 0.16
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(28, 58, 140), outline=CARD_WHITE, width=SS)
    star(d, cx, cy, r * 0.75, GOLD)
    d.rounded_rectangle(field, radius=2 * SS, outline=(200, 170, 60), width=SS)
    return img


def draw_felt(size=96, seed=28784):
    """A tile of green baize that repeats without seams: noise blurred with wrap-round."""
    rnd = random.Random(seed)
    noise = Image.new("L", (size, size))
    noise.putdata([rnd.randint(0, 255) for _ in range(size * size)])
    tiled = Image.new("L", (size * 3, size * 3))
    for i in range(3):
        for j in range(3):
            tiled.paste(noise, (i * size, j * size))
    fine = tiled.filter(ImageFilter.GaussianBlur(0.7)).crop((size, size, 2 * size, 2 * size))
    coarse = tiled.filter(ImageFilter.GaussianBlur(4)).crop((size, size, 2 * size, 2 * size))
    out = Image.new("RGB", (size, size))
    px = []
    for a, b in zip(fine.getdata(), coarse.getdata()):
        v = (a - 128) * 0.10 + (b - 128) * 0.45
        px.append((max(0, min(255, int(18 + v * 0.4))), max(0, min(255, int(98 + v))),
                   max(0, min(255, int(44 + v * 0.5)))))
    out.putdata(px)
    return out


# --- the set of bitmaps ---------------------------------------------------------------

def build_all():
    """Returns [(id, PIL image)] for every bitmap of the DLL."""
    out = []
    out.append((28784, draw_felt()))
    for bid, (w, h) in [(28786, (71, 96)), (28788, (71, 96)), (28789, (68, 50)), (28791, (68, 50)),
                        (28792, (50, 68))]:
        if w > h:  # a back seen from the side: drawn upright and turned
            out.append((bid, finish_card(draw_back(h, w), h, w).rotate(90, expand=True)))
        else:
            out.append((bid, finish_card(draw_back(w, h), w, h)))
    for bid, (w, h) in [(28597, (71, 96)), (28598, (68, 50)), (28599, (50, 68))]:
        # bit 1 is transparent: the corners white, the card black
        out.append((bid, card_mask(w, h).point(lambda v: 0 if v else 255).convert("1")))
    for f in range(54):
        face = draw_face(f)
        out.append((28600 + f, finish_card(face, 71, 96)))
        small = finish_card(face, 50, 68)
        out.append((28720 + f, small))
        # sideways for the left-hand seat: the card's top points right, into the table
        out.append((28660 + f, small.transpose(Image.ROTATE_270)))
    for f, bid in [(52, 28714), (53, 28715)]:  # the jokers for the right-hand seat
        out.append((bid, finish_card(draw_face(f), 50, 68).transpose(Image.ROTATE_90)))
    return out


def save_mask_bmp(img, path):
    """A monochrome BMP whose palette is plain black and white (reserved bytes 0), so
    that the system loads it as a monochrome bitmap."""
    import struct
    w, h = img.size
    stride = ((w + 31) // 32) * 4
    rows = []
    px = img.convert("L").load()
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            if px[x, y]:
                row[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(row))
    bits = b"".join(rows)
    offset = 14 + 40 + 8
    head = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 1, 0, len(bits), 2835, 2835, 2, 2)
    with open(path, "wb") as fh:
        fh.write(head + info + b"\0\0\0\0" + b"\xff\xff\xff\0" + bits)


def write_dll_sources(outdir):
    os.makedirs(outdir, exist_ok=True)
    lines = ["// Generated by make_cards.py: the card pictures by bitmap id.\n"]
    for bid, img in sorted(build_all(), key=lambda t: t[0]):
        path = os.path.join(outdir, "card%d.bmp" % bid)
        if img.mode == "1":
            save_mask_bmp(img, path)
        else:
            img.save(path, "BMP")
        lines.append('%d BITMAP "%s"\n' % (bid, path.replace("\\", "/")))
    tmp = os.path.join(outdir, "cardres.rc.tmp")
    with open(tmp, "w") as fh:
        fh.writelines(lines)
    os.replace(tmp, os.path.join(outdir, "cardres.rc"))


def write_sheet(path):
    pics = dict(build_all())
    gap = 6
    rows = []
    for suit in range(4):  # large faces, a suit per row
        rows.append([pics[28600 + suit * 13 + r] for r in range(13)])
    rows.append([pics[28652], pics[28653], pics[28786], pics[28788]] +
                [pics[28720 + i] for i in (0, 14, 28, 50, 52, 53)] + [pics[28792]])
    rows.append([pics[28660 + i] for i in (7, 20, 34, 49, 52, 53)] + [pics[28714], pics[28715],
                                                                      pics[28789], pics[28791]])
    rows.append([pics[28597].convert("RGB"), pics[28598].convert("RGB"), pics[28599].convert("RGB")])
    width = max(sum(p.width + gap for p in r) for r in rows) + gap
    height = sum(max(p.height for p in r) + gap for r in rows) + gap
    sheet = Image.new("RGB", (width, height))
    felt = pics[28784]
    for x in range(0, width, felt.width):
        for y in range(0, height, felt.height):
            sheet.paste(felt, (x, y))
    y = gap
    for r in rows:
        x = gap
        for p in r:
            if p.size == (71, 96):
                m = pics[28597]
            elif p.size == (68, 50):
                m = pics[28598]
            elif p.size == (50, 68):
                m = pics[28599]
            else:
                m = None
            if m is not None and p.mode == "RGB":
                sheet.paste(p, (x, y), ImageChops.invert(m.convert("L")))
            else:
                sheet.paste(p, (x, y))
            x += p.width + gap
        y += max(p.height for p in r) + gap
    sheet.save(path)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--sheet":
        write_sheet(sys.argv[2])
    elif len(sys.argv) == 2:
        write_dll_sources(sys.argv[1])
    else:
        sys.exit(__doc__)
