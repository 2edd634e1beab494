"""The game's cards and hand types, as the game server judges them.

This is the server's own rules engine: it decides whether a play is legal and
whether it beats the play on the table, so a client whose rules differ is
refused instead of agreed with. Everything here is pure (lists of card ids in,
numbers out).

Cards: ids 0..107 (two packs of 54). For ids 0..103 the suit is id // 26 and
the face id % 13 (0 is the 3, ..., 11 the A, 12 the 2); 104 and 106 are the
small joker, 105 and 107 the big joker. A card's value ranks it: the face + 1
(1 = 3 up to 12 = A, 13 = 2), 15 the small joker, 16 the big joker; 14 is never
held, which keeps every run away from the jokers, and the 2 (13) may rank high
but never sits in a run.
"""

import functools

DECK = 108
HAND = 27                 # one player's share, and the size of every card array

SINGLE = 1
PAIR = 2
PAIR_RUN = 4
TRIPLE = 8
TRIPLE_RUN = 16
STRAIGHT = 32
BOMB = 64
FOUR_JOKERS = 128
TRIPLES_WITH_PAIRS = 256
BOMB_RUN = 512

BOMB_KINDS = (BOMB, FOUR_JOKERS, BOMB_RUN)
TYPE_NAMES = {0: 'invalid', SINGLE: 'single', PAIR: 'pair', PAIR_RUN: 'pair run',
              TRIPLE: 'triple', TRIPLE_RUN: 'triple run', STRAIGHT: 'straight', BOMB: 'bomb',
              FOUR_JOKERS: 'four jokers', TRIPLES_WITH_PAIRS: 'triples with pairs',
              BOMB_RUN: 'bomb run'}

TWO = 13                  # the value of the card 2
SMALL_JOKER = 15
BIG_JOKER = 16
TOP_RUN_VALUE = 16        # no run may reach past this value


def is_card(card):
    return isinstance(card, int) and not isinstance(card, bool) and 0 <= card < DECK


def suit(card):
    """0..3 for ids 0..103, 4 for the jokers, -1 for anything else."""
    if not is_card(card):
        return -1
    return 4 if card >= 104 else card // 26


def value(card):
    """The rank of a card: 1 (the 3) .. 13 (the 2), 15, 16; 0 for a non-card."""
    if not is_card(card):
        return 0
    if card >= 104:
        return SMALL_JOKER if card % 2 == 0 else BIG_JOKER
    return card % 13 + 1


def cards_of(ids):
    """The card ids of a card array, skipping empty slots (-1) and anything
    that is no card."""
    return [c for c in ids if is_card(c)]


def value_counts(ids):
    """counts[v] = how many cards of value v, for v in 0..16."""
    counts = [0] * 17
    for c in cards_of(ids):
        counts[value(c)] += 1
    return counts


def lowest_value(counts):
    for v in range(1, 17):
        if counts[v]:
            return v
    return 0


def _run_counts(counts, width, minimum):
    """True when the counts are exactly a run of `width` cards of each of
    at least minimum/width consecutive values, none of them the 2."""
    s = sum(counts)
    if s < minimum or s % width or counts[TWO]:
        return False
    start = next((v for v in range(1, 17) if counts[v] == width), 0)
    if not start:
        return False
    for v in range(start, start + s // width):
        if v > TOP_RUN_VALUE or counts[v] != width:
            return False
    return True


def is_pair_run_counts(counts):
    return _run_counts(counts, 2, 6)


def is_triple_run_counts(counts):
    return _run_counts(counts, 3, 9)


def _is_straight(counts, n):
    if n < 5 or counts[TWO]:
        return False
    start = next((v for v in range(1, 17) if counts[v] == 1), 0)
    if not start:
        return False
    return all(v <= TOP_RUN_VALUE and counts[v] == 1 for v in range(start, start + n))


def _is_triples_with_pairs(counts, n):
    if n < 15:
        return False
    held = [v for v in range(1, 17) if counts[v]]
    if any(counts[v] not in (2, 3) for v in held):
        return False
    triples = [counts[v] if counts[v] == 3 else 0 for v in range(17)]
    pairs = [counts[v] if counts[v] == 2 else 0 for v in range(17)]
    if sum(pairs) // 2 != sum(triples) // 3:
        return False
    return is_triple_run_counts(triples) and is_pair_run_counts(pairs)


def _is_bomb_run(counts, n):
    if n < 12:
        return False
    held = [counts[v] for v in range(1, 17) if counts[v]]
    if not held or min(held) < 4 or len(set(held)) != 1:
        return False
    as_pairs = [2 if counts[v] else 0 for v in range(17)]
    return is_pair_run_counts(as_pairs)


def hand_type(ids):
    """The hand type of a set of cards, 0 when it is none. The tests run in a
    fixed order and the first that holds wins."""
    counts = value_counts(ids)
    n = sum(counts)
    if n == 0:
        return 0
    one_value = sum(1 for v in counts if v) == 1
    if n == 1:
        return SINGLE
    if n == 2 and one_value:
        return PAIR
    if n >= 6 and n % 2 == 0 and is_pair_run_counts(counts):
        return PAIR_RUN
    if n == 3 and one_value:
        return TRIPLE
    if n >= 9 and n % 3 == 0 and is_triple_run_counts(counts):
        return TRIPLE_RUN
    if _is_straight(counts, n):
        return STRAIGHT
    if n >= 4 and one_value:
        return BOMB
    if n == 4 and counts[SMALL_JOKER] == 2 and counts[BIG_JOKER] == 2:
        return FOUR_JOKERS
    if _is_triples_with_pairs(counts, n):
        return TRIPLES_WITH_PAIRS
    if _is_bomb_run(counts, n):
        return BOMB_RUN
    return 0


def compare(t1, s1, t2, s2):
    """1 when set 1 (of type t1) beats set 2 (of type t2), 0 when they are
    equal, -1 when set 2 beats set 1, -2 when they do not compare."""
    if t1 not in BOMB_KINDS and t2 not in BOMB_KINDS and t1 != t2:
        return -2
    c1, c2 = value_counts(s1), value_counts(s2)
    size1, size2 = sum(c1), sum(c2)
    low1, low2 = lowest_value(c1), lowest_value(c2)

    def size_then_height():
        if size1 != size2:
            return 1 if size1 > size2 else -1
        return (low1 > low2) - (low1 < low2)

    if t1 == BOMB:
        if t2 == BOMB:
            return size_then_height()
        return -1 if t2 in (FOUR_JOKERS, BOMB_RUN) else 1
    if t1 == BOMB_RUN:
        if t2 == BOMB:
            return 1
        if t2 == BOMB_RUN:
            return size_then_height()
        return -1 if t2 == FOUR_JOKERS else 1
    if t1 == FOUR_JOKERS:
        return 1
    if t2 in BOMB_KINDS:
        return -1
    if size1 != size2:
        return -2
    return (low1 > low2) - (low1 < low2)


def may_beat(last_type, last, mine):
    """0 when no play out of `mine` can beat the last play, else 1 (a 1 only
    says that a beating play may exist)."""
    if last_type == FOUR_JOKERS:
        return 0
    last_cards, my_cards = cards_of(last), cards_of(mine)
    nl, nm = len(last_cards), len(my_cards)
    my_counts = value_counts(my_cards)
    all_jokers = my_counts[SMALL_JOKER] == 2 and my_counts[BIG_JOKER] == 2
    if last_type in (BOMB, BOMB_RUN) and nm < nl and not all_jokers:
        return 0
    if nm < nl and nm <= 3:
        return 0
    if nl == 1 and value(last_cards[0]) == BIG_JOKER and nm <= 3:
        return 0
    if nl == 2 and all(value(c) == BIG_JOKER for c in last_cards) and nm <= 3:
        return 0
    return 1


# --- finding plays in a hand (what the bots and the server's stand-in play) --

def _pick(hand, wanted):
    """Card ids out of hand: `wanted` maps a value to how many of it."""
    left = dict(wanted)
    out = []
    for c in hand:
        v = value(c)
        if left.get(v, 0) > 0:
            out.append(c)
            left[v] -= 1
    return out


def _runs(counts, width, length):
    """Start values of runs of `length` consecutive values with at least
    `width` cards each, none of them the 2."""
    for start in range(1, TWO - length + 1):
        if all(counts[v] >= width for v in range(start, start + length)):
            yield start


def plays_of_type(hand, kind, size):
    """Every distinct play of one type and size that the hand holds, as
    (lowest value, ids), lowest first; one choice of copies per shape."""
    counts = value_counts(hand)
    found = []
    if kind in (SINGLE, PAIR, TRIPLE) or (kind == BOMB and size >= 4):
        width = {SINGLE: 1, PAIR: 2, TRIPLE: 3}.get(kind, size)
        if width == size:
            for v in range(1, 17):
                if counts[v] >= width:
                    found.append((v, _pick(hand, {v: width})))
    elif kind in (STRAIGHT, PAIR_RUN, TRIPLE_RUN):
        width = {STRAIGHT: 1, PAIR_RUN: 2, TRIPLE_RUN: 3}[kind]
        if size % width == 0:
            length = size // width
            for start in _runs(counts, width, length):
                found.append((start, _pick(hand, {v: width for v in range(start, start + length)})))
    elif kind == TRIPLES_WITH_PAIRS and size % 5 == 0:
        length = size // 5
        for t in _runs(counts, 3, length):
            triples = set(range(t, t + length))
            for p in _runs(counts, 2, length):
                if triples & set(range(p, p + length)):
                    continue
                want = {v: 3 for v in triples}
                want.update({v: 2 for v in range(p, p + length)})
                found.append((min(t, p), _pick(hand, want)))
    elif kind == BOMB_RUN:
        for width in range(4, 9):
            if size % width or size // width < 3:
                continue
            length = size // width
            for start in _runs(counts, width, length):
                found.append((start, _pick(hand, {v: width for v in range(start, start + length)})))
    elif kind == FOUR_JOKERS and size == 4:
        if counts[SMALL_JOKER] == 2 and counts[BIG_JOKER] == 2:
            found.append((SMALL_JOKER, _pick(hand, {SMALL_JOKER: 2, BIG_JOKER: 2})))
    found = [(low, ids) for low, ids in found if hand_type(ids) == kind]
    found.sort(key=lambda f: f[0])
    return found


def bomb_plays(hand):
    """Every bomb kind the hand holds, weakest first."""
    out = []
    n = len(cards_of(hand))
    for size in range(4, 9):
        out += [ids for _, ids in plays_of_type(hand, BOMB, size)]
    for size in range(12, n + 1):
        out += [ids for _, ids in plays_of_type(hand, BOMB_RUN, size)]
    out += [ids for _, ids in plays_of_type(hand, FOUR_JOKERS, 4)]
    key = functools.cmp_to_key(lambda a, b: compare(hand_type(a), a, hand_type(b), b))
    return sorted(out, key=key)


def lowest_beating(hand, last_type, last, bombs=False):
    """The weakest play out of hand that beats the last play: one of the same
    type and size when there is one, else (with bombs) the weakest bomb kind
    that beats it; None when there is none."""
    if last_type not in BOMB_KINDS:
        size = len(cards_of(last))
        low = lowest_value(value_counts(last))
        for v, ids in plays_of_type(hand, last_type, size):
            if v > low:
                return ids
    if bombs:
        for ids in bomb_plays(hand):
            if compare(hand_type(ids), ids, last_type, last) == 1:
                return ids
    return None


def lowest_single(hand):
    """The card of the lowest value (the first such card in hand order)."""
    cards = cards_of(hand)
    if not cards:
        return None
    return [min(cards, key=lambda c: (value(c), cards.index(c)))]


def lowest_lead(hand, pair=False):
    """A lead of the lowest value: its pair when asked for and held, else a
    single."""
    counts = value_counts(hand)
    low = lowest_value(counts)
    if not low:
        return None
    if pair and counts[low] >= 2:
        return _pick(hand, {low: 2})
    return _pick(hand, {low: 1})
