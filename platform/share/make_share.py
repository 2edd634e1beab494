#!/usr/bin/python3
"""Draws the pictures of the platform's Share folder that the client shows:
the players' portraits and the chat's emoticons, as BMP files.

    make_share.py OUTDIR              OUTDIR/portrait/N_0.bmp, OUTDIR/face/N.bmp
    make_share.py --sheet FILE.png    every picture on one sheet, to look at

Portraits are 32 x 32 on the mask colour RGB(0, 128, 128), which the client's
image lists make transparent; emoticons are 20 x 20 on white, the picker's
mask colour. Everything is drawn four times larger and scaled down; pixels
that end up mostly transparent become the mask colour exactly, the others are
laid over a neutral colour, so that no fringe of the mask colour shows.
"""
import math
import os
import sys

from PIL import Image, ImageDraw

SS = 4
PORTRAIT = 32
FACE = 20
PORTRAIT_MASK = (0, 128, 128)
FACE_MASK = (255, 255, 255)
PORTRAITS = 16

BADGES = [(70, 130, 200), (200, 90, 80), (90, 160, 90), (170, 110, 190), (220, 160, 60),
          (80, 170, 170), (150, 150, 150), (210, 120, 160)]
SKINS = [(250, 214, 180), (236, 188, 150), (200, 150, 110), (245, 200, 170)]
HAIRS = [(40, 30, 25), (90, 60, 30), (20, 20, 20), (150, 100, 50), (60, 40, 30)]
CLOTHES = [(40, 60, 120), (130, 30, 40), (30, 100, 60), (80, 80, 80), (160, 120, 40), (90, 50, 120)]


def finish(big, size, mask, under):
    """Scales an RGBA drawing down and flattens it for a colour-keyed mask."""
    small = big.resize((size, size), Image.LANCZOS)
    out = Image.new('RGB', (size, size), mask)
    px, po = small.load(), out.load()
    for y in range(size):
        for x in range(size):
            r, g, b, a = px[x, y]
            if a < 110:
                continue
            t = a / 255.0
            c = tuple(int(round(v * t + u * (1 - t))) for v, u in zip((r, g, b), under))
            if c == mask:               # never the mask colour by chance
                c = (c[0], c[1], c[2] ^ 1)
            po[x, y] = c
    return out


def portrait(n):
    s = PORTRAIT * SS
    img = Image.new('RGBA', (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    badge = BADGES[n % len(BADGES)]
    skin = SKINS[n % len(SKINS)]
    hair = HAIRS[(n // 2) % len(HAIRS)]
    cloth = CLOTHES[(n * 5) % len(CLOTHES)]
    d.rounded_rectangle([2, 2, s - 3, s - 3], radius=22, fill=badge + (255,))
    # a lighter glow behind the head
    d.ellipse([s * 0.18, s * 0.08, s * 0.82, s * 0.72], fill=tuple(min(255, v + 40) for v in badge) + (255,))
    # shoulders
    d.pieslice([s * 0.12, s * 0.66, s * 0.88, s * 1.30], 180, 360, fill=cloth + (255,))
    d.rectangle([s * 0.44, s * 0.60, s * 0.56, s * 0.72], fill=skin + (255,))
    # head and hair; girls (odd numbers) wear their hair long
    if n % 2:
        d.rounded_rectangle([s * 0.28, s * 0.22, s * 0.72, s * 0.70], radius=20, fill=hair + (255,))
    d.ellipse([s * 0.32, s * 0.22, s * 0.68, s * 0.64], fill=skin + (255,))
    d.chord([s * 0.30, s * 0.18, s * 0.70, s * 0.52], 180, 360, fill=hair + (255,))
    # eyes and smile
    for ex in (0.43, 0.57):
        d.ellipse([s * ex - 4, s * 0.42 - 4, s * ex + 4, s * 0.42 + 4], fill=(40, 30, 30, 255))
    d.arc([s * 0.42, s * 0.44, s * 0.58, s * 0.56], 20, 160, fill=(150, 60, 60, 255), width=4)
    # the number as a small mark in the corner, so portraits are told apart
    d.ellipse([s - 40, s - 40, s - 8, s - 8], fill=(255, 255, 255, 255))
    dots = n % 4 + 1
    for k in range(dots):
        a = 2 * math.pi * k / dots
        cx, cy = s - 24 + 7 * math.cos(a) * (dots > 1), s - 24 + 7 * math.sin(a) * (dots > 1)
        d.ellipse([cx - 3, cy - 3, cx + 3, cy + 3], fill=badge + (255,))
    return finish(img, PORTRAIT, PORTRAIT_MASK, (200, 200, 200))


def _eyes(d, s, kind):
    ink = (60, 40, 20, 255)
    if kind == 'dots':
        for ex in (0.36, 0.64):
            d.ellipse([s * ex - 6, s * 0.38 - 8, s * ex + 6, s * 0.38 + 8], fill=ink)
    elif kind == 'wink':
        d.ellipse([s * 0.36 - 6, s * 0.38 - 8, s * 0.36 + 6, s * 0.38 + 8], fill=ink)
        d.arc([s * 0.56, s * 0.32, s * 0.72, s * 0.46], 200, 340, fill=ink, width=5)
    elif kind == 'closed':
        for ex in (0.36, 0.64):
            d.arc([s * ex - 10, s * 0.32, s * ex + 10, s * 0.46], 20, 160, fill=ink, width=5)
    elif kind == 'happy':
        for ex in (0.36, 0.64):
            d.arc([s * ex - 10, s * 0.34, s * ex + 10, s * 0.50], 200, 340, fill=ink, width=5)
    elif kind == 'wide':
        for ex in (0.36, 0.64):
            d.ellipse([s * ex - 10, s * 0.38 - 12, s * ex + 10, s * 0.38 + 12], fill=(250, 250, 246, 255),
                      outline=ink, width=3)
            d.ellipse([s * ex - 4, s * 0.38 - 4, s * ex + 4, s * 0.38 + 4], fill=ink)
    elif kind == 'glasses':
        d.rounded_rectangle([s * 0.20, s * 0.30, s * 0.48, s * 0.46], radius=6, fill=(20, 20, 30, 255))
        d.rounded_rectangle([s * 0.52, s * 0.30, s * 0.80, s * 0.46], radius=6, fill=(20, 20, 30, 255))
        d.line([s * 0.46, s * 0.34, s * 0.54, s * 0.34], fill=(20, 20, 30, 255), width=4)
    elif kind == 'hearts':
        for ex in (0.35, 0.65):
            heart(d, s * ex, s * 0.40, 11, (220, 30, 60, 255))
    elif kind == 'angry':
        for ex, k in ((0.36, 1), (0.64, -1)):
            d.ellipse([s * ex - 6, s * 0.42 - 6, s * ex + 6, s * 0.42 + 6], fill=ink)
            d.line([s * ex - 10 * k, s * 0.28, s * ex + 10 * k, s * 0.34], fill=ink, width=5)


def _mouth(d, s, kind):
    ink = (120, 40, 30, 255)
    if kind == 'smile':
        d.arc([s * 0.28, s * 0.40, s * 0.72, s * 0.76], 20, 160, fill=ink, width=6)
    elif kind == 'grin':
        d.chord([s * 0.26, s * 0.46, s * 0.74, s * 0.80], 0, 180, fill=(150, 40, 40, 255))
        d.rectangle([s * 0.30, s * 0.63, s * 0.70, s * 0.67], fill=(250, 250, 246, 255))
    elif kind == 'sad':
        d.arc([s * 0.30, s * 0.62, s * 0.70, s * 0.90], 200, 340, fill=ink, width=6)
    elif kind == 'o':
        d.ellipse([s * 0.42, s * 0.58, s * 0.58, s * 0.78], fill=(150, 40, 40, 255))
    elif kind == 'flat':
        d.line([s * 0.34, s * 0.68, s * 0.66, s * 0.68], fill=ink, width=6)
    elif kind == 'tongue':
        d.arc([s * 0.28, s * 0.40, s * 0.72, s * 0.74], 20, 160, fill=ink, width=6)
        d.ellipse([s * 0.46, s * 0.66, s * 0.64, s * 0.84], fill=(230, 90, 110, 255))


def heart(d, cx, cy, r, fill):
    d.ellipse([cx - r, cy - r, cx, cy], fill=fill)
    d.ellipse([cx, cy - r, cx + r, cy], fill=fill)
    d.polygon([(cx - r, cy - r / 2), (cx + r, cy - r / 2), (cx, cy + r)], fill=fill)


FACES = [
    ('dots', 'smile'), ('happy', 'grin'), ('wink', 'smile'), ('dots', 'sad'), ('wide', 'o'),
    ('closed', 'tongue'), ('angry', 'flat'), ('glasses', 'smile'), ('hearts', 'smile'),
    ('closed', 'flat'), ('happy', 'o'), ('dots', 'flat'), ('wide', 'grin'), ('closed', 'sad'),
    ('dots', 'tongue'), ('angry', 'sad'),
]
THINGS = ['heart', 'star', 'sun', 'flower', 'moon', 'cup', 'gift', 'thumb']


def face(n):
    """Emoticon n (1 first): faces, then a few things."""
    s = FACE * SS
    img = Image.new('RGBA', (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    k = n - 1
    if k < len(FACES):
        eyes, mouth = FACES[k]
        colour = (240, 90, 60) if eyes == 'angry' else (252, 206, 60)
        d.ellipse([3, 3, s - 4, s - 4], fill=colour + (255,), outline=(200, 140, 30, 255), width=3)
        _eyes(d, s, eyes)
        _mouth(d, s, mouth)
        if k == 13:   # a tear
            d.ellipse([s * 0.22, s * 0.50, s * 0.32, s * 0.64], fill=(90, 160, 240, 255))
        return finish(img, FACE, FACE_MASK, (255, 240, 200))
    thing = THINGS[(k - len(FACES)) % len(THINGS)]
    c = s / 2
    if thing == 'heart':
        heart(d, c, c - 4, 28, (220, 30, 60, 255))
    elif thing == 'star':
        pts = [(c + (34 if i % 2 == 0 else 14) * math.sin(math.pi * i / 5),
                c - (34 if i % 2 == 0 else 14) * math.cos(math.pi * i / 5) + 4) for i in range(10)]
        d.polygon(pts, fill=(250, 190, 30, 255), outline=(200, 130, 20, 255))
    elif thing == 'sun':
        for i in range(8):
            a = math.pi * i / 4
            d.line([c + 20 * math.cos(a), c + 20 * math.sin(a), c + 36 * math.cos(a), c + 36 * math.sin(a)],
                   fill=(240, 150, 20, 255), width=6)
        d.ellipse([c - 18, c - 18, c + 18, c + 18], fill=(250, 200, 40, 255))
    elif thing == 'flower':
        for i in range(5):
            a = 2 * math.pi * i / 5
            x, y = c + 16 * math.cos(a), c + 16 * math.sin(a) - 4
            d.ellipse([x - 12, y - 12, x + 12, y + 12], fill=(240, 110, 170, 255))
        d.ellipse([c - 9, c - 13, c + 9, c + 5], fill=(250, 210, 60, 255))
        d.line([c, c + 8, c, s - 4], fill=(60, 150, 60, 255), width=5)
    elif thing == 'moon':
        d.ellipse([c - 30, c - 30, c + 30, c + 30], fill=(240, 210, 80, 255))
        d.ellipse([c - 14, c - 38, c + 40, c + 18], fill=(0, 0, 0, 0))
    elif thing == 'cup':
        d.rounded_rectangle([c - 26, c - 14, c + 14, c + 28], radius=8, fill=(150, 90, 50, 255))
        d.arc([c + 4, c - 6, c + 30, c + 18], 270, 90, fill=(150, 90, 50, 255), width=6)
        for x in (c - 14, c - 2):
            d.arc([x - 6, c - 38, x + 6, c - 18], 90, 270, fill=(170, 170, 170, 255), width=3)
    elif thing == 'gift':
        d.rectangle([c - 28, c - 10, c + 28, c + 30], fill=(200, 40, 50, 255))
        d.rectangle([c - 32, c - 20, c + 32, c - 8], fill=(220, 60, 70, 255))
        d.rectangle([c - 5, c - 20, c + 5, c + 30], fill=(250, 200, 50, 255))
        d.ellipse([c - 20, c - 36, c, c - 18], outline=(250, 200, 50, 255), width=5)
        d.ellipse([c, c - 36, c + 20, c - 18], outline=(250, 200, 50, 255), width=5)
    else:   # thumb
        d.rounded_rectangle([c - 24, c - 4, c + 20, c + 30], radius=10, fill=(250, 200, 150, 255),
                            outline=(190, 130, 80, 255), width=3)
        d.rounded_rectangle([c - 12, c - 34, c + 2, c + 2], radius=7, fill=(250, 200, 150, 255),
                            outline=(190, 130, 80, 255), width=3)
        d.rectangle([c - 34, c - 2, c - 22, c + 30], fill=(60, 90, 170, 255))
    return finish(img, FACE, FACE_MASK, (240, 240, 240))


FACE_COUNT = len(FACES) + len(THINGS)


def write_all(out):
    os.makedirs(os.path.join(out, 'portrait'), exist_ok=True)
    os.makedirs(os.path.join(out, 'face'), exist_ok=True)
    for n in range(PORTRAITS):
        portrait(n).save(os.path.join(out, 'portrait', '%d_0.bmp' % n))
    for n in range(1, FACE_COUNT + 1):
        face(n).save(os.path.join(out, 'face', '%d.bmp' % n))
    with open(os.path.join(out, 'pictures.stamp'), 'w') as f:
        f.write('%d portraits, %d faces\n' % (PORTRAITS, FACE_COUNT))


def sheet(path):
    z = 4
    w = max(PORTRAITS * (PORTRAIT + 4), 12 * (FACE + 4)) * z
    rows = 1 + (FACE_COUNT + 11) // 12
    img = Image.new('RGB', (w, (PORTRAIT + 8 + rows * (FACE + 4)) * z), (255, 255, 255))
    for n in range(PORTRAITS):
        img.paste(portrait(n).resize((PORTRAIT * z, PORTRAIT * z), Image.NEAREST), (n * (PORTRAIT + 4) * z, 0))
    for n in range(1, FACE_COUNT + 1):
        k = n - 1
        img.paste(face(n).resize((FACE * z, FACE * z), Image.NEAREST),
                  ((k % 12) * (FACE + 4) * z, (PORTRAIT + 8 + (k // 12) * (FACE + 4)) * z))
    img.save(path)


if __name__ == '__main__':
    if len(sys.argv) == 3 and sys.argv[1] == '--sheet':
        sheet(sys.argv[2])
    elif len(sys.argv) == 2:
        write_all(sys.argv[1])
    else:
        sys.exit(__doc__)
