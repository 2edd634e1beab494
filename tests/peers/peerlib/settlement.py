"""The end of a game as the game server settles it: which side won, the kou
kind, the bomb doublings and each chair's silver and score change.

Chairs 0 and 2 are one side, 1 and 3 the other. A game ends as soon as both
partners of one side are out, and that side wins; the kind follows from the
places the winners finished in:

  first and second   双扣 (kind bit 1)   3 units; both losers' hands are shown
  first and third    单扣 (kind bit 0)   2 units; the last loser's hand is shown
  second and third   自扣 (no bit)       1 unit;  the last loser's hand is shown
                     (the loser who went out first could not save his partner)

Every bomb kind of six cards or more (a bomb of 6, 7 or 8 cards, the four
jokers, every bomb run) doubles the stake once, up to a ceiling. A winner's
score grows by base score x units x 2^doublings and a loser's shrinks by as
much. Silver is paid: each loser pays base silver x units x 2^doublings, but
never more than he holds, and the two winners share what was paid (an odd
coin goes to the first out), so no silver is made or lost.
"""

from . import rules

DOUBLE_KOU = 2            # kind bits, as the game-over record carries them
SINGLE_KOU = 1
SELF_KOU = 0

KIND_NAMES = {DOUBLE_KOU: '双扣', SINGLE_KOU: '单扣', SELF_KOU: '自扣'}
UNITS = {DOUBLE_KOU: 3, SINGLE_KOU: 2, SELF_KOU: 1}
MAX_DOUBLINGS = 5


def partner(chair):
    return (chair + 2) % 4


def side(chair):
    return chair % 2


def is_over(finished):
    """True once both partners of one side are out."""
    out = set(finished)
    return any(c in out and partner(c) in out for c in range(2))


def doubles(kind, ids):
    """Whether a play doubles the stake: a bomb kind of six cards or more."""
    return kind in rules.BOMB_KINDS and (kind == rules.FOUR_JOKERS or len(rules.cards_of(ids)) >= 6)


class Result:
    """A settled game: the fields of the game-over record, by chair."""

    def __init__(self, kind, winners, shown, doublings, silver, score):
        self.kind = kind                # DOUBLE_KOU, SINGLE_KOU or SELF_KOU
        self.winners = winners          # the winning side's chairs, first out first
        self.shown = shown              # chairs whose hands the record shows (1 or 2)
        self.doublings = doublings
        self.silver = silver            # change by chair
        self.score = score              # change by chair

    def to_json(self):
        return {'kind': self.kind, 'kind_name': KIND_NAMES[self.kind], 'winners': self.winners,
                'shown': self.shown, 'doublings': self.doublings, 'silver': self.silver,
                'score': self.score}


def settle(finished, silver_held, base_silver, base_score, doublings=0,
           max_doublings=MAX_DOUBLINGS):
    """Settles a finished game. finished: the chairs in the order they went
    out (two or three of them, ending when a side is out); silver_held: each
    chair's silver before the game."""
    if len(finished) < 2 or len(set(finished)) != len(finished) or not is_over(finished):
        raise ValueError('the game is not over: %r' % (finished,))
    first = next(c for c in finished if partner(c) in finished)
    mate = partner(first)
    places = (finished.index(first), finished.index(mate))
    kind = {(0, 1): DOUBLE_KOU, (0, 2): SINGLE_KOU}.get(places, SELF_KOU)
    winners = [first, mate]
    losers = [c for c in range(4) if c not in winners]
    shown = [c for c in range(4) if c not in finished]
    d = max(0, min(doublings, max_doublings))
    stake = UNITS[kind] * (1 << d)
    score = [0] * 4
    silver = [0] * 4
    for c in winners:
        score[c] = base_score * stake
    paid = 0
    for c in losers:
        score[c] = -base_score * stake
        pay = min(base_silver * stake, max(silver_held[c], 0))
        silver[c] = -pay
        paid += pay
    silver[mate] = paid // 2
    silver[first] = paid - paid // 2     # the odd coin to the winner out first
    return Result(kind, winners, shown, d, silver, score)


def penalty(base_silver, base_score, silver_held, doublings=0, max_doublings=MAX_DOUBLINGS):
    """What a player who leaves a running game forfeits: the stake of a
    double kou, as negative numbers (silver, score); never more silver than
    he holds."""
    d = max(0, min(doublings, max_doublings))
    stake = UNITS[DOUBLE_KOU] * (1 << d)
    return -min(base_silver * stake, max(silver_held, 0)), -base_score * stake


def level_text(score, levels, current):
    """The level text for a score from a table of [lowest score, text], or the
    current text when there is no table."""
    if not levels:
        return current
    ordered = sorted(levels, key=lambda level: level[0])
    text = ordered[0][1]              # below the table: its lowest level
    for lowest, name in ordered:
        if score >= lowest:
            text = name
    return text
