"""Cards written as the players say them, for the tests' tables of hands:
faces 3456789TJQKA2, x the small joker, X the big joker; spaces are ignored.
Each repeat of a face takes the next of its eight copies, so "33 44" is two
different 3s and two different 4s."""

FACES = '3456789TJQKA2'


def copies(face):
    if face == 'x':
        return [104, 106]
    if face == 'X':
        return [105, 107]
    f = FACES.index(face)
    return [s * 26 + half * 13 + f for s in range(4) for half in range(2)]


def cards(text):
    used = {}
    out = []
    for ch in text.replace(' ', ''):
        n = used.get(ch, 0)
        out.append(copies(ch)[n])
        used[ch] = n + 1
    return out


def faces(ids):
    """The reverse, for messages: ids as faces, in the order given."""
    out = []
    for c in ids:
        if c >= 104:
            out.append('x' if c % 2 == 0 else 'X')
        else:
            out.append(FACES[c % 13])
    return ''.join(out)
