"""The game server's rules engine and settlement, over tables of hands and
finishing orders."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from peerlib import rules as r                       # noqa: E402
from peerlib import settlement as s                  # noqa: E402
from selftest.cards import cards, faces              # noqa: E402


class HandTypeTest(unittest.TestCase):
    TABLE = [
        ('', 0), ('3', r.SINGLE), ('x', r.SINGLE), ('X', r.SINGLE), ('2', r.SINGLE),
        ('xX', 0), ('xx', r.PAIR), ('XX', r.PAIR), ('22', r.PAIR), ('34', 0),
        ('TJQKA', r.STRAIGHT), ('JQKA2', 0), ('345673', 0), ('3456789TJQKA', r.STRAIGHT),
        ('3456', 0), ('34567', r.STRAIGHT), ('3456789TJQKA2', 0), ('QKAx', 0), ('TJQKAx', 0),
        ('334455', r.PAIR_RUN), ('3344', 0), ('KKAA22', 0), ('334466', 0),
        ('3344556677', r.PAIR_RUN), ('QQKKAA', r.PAIR_RUN), ('xxXX', r.FOUR_JOKERS),
        ('333', r.TRIPLE), ('222', r.TRIPLE), ('333444555', r.TRIPLE_RUN), ('333444', 0),
        ('3333', r.BOMB), ('33333', r.BOMB), ('333333', r.BOMB), ('3333333', r.BOMB),
        ('33333333', r.BOMB), ('2222', r.BOMB), ('xxX', 0),
        ('333444555778899', r.TRIPLES_WITH_PAIRS), ('3334445557788', 0),
        ('333444555666778899', 0), ('333444555 99TTJJ', r.TRIPLES_WITH_PAIRS),
        ('333444555 7788999', 0), ('3333444555 778899', 0), ('KKKAAA222 334455', 0),
        ('333344445555', r.BOMB_RUN), ('3333444455555', 0),
        ('333333444444555555', r.BOMB_RUN), ('333333444444555555 9999', 0),
        ('KKKKAAAA2222', 0), ('33334444', 0), ('3333 5555 6666', 0),
    ]

    def test_hand_types(self):
        for text, want in self.TABLE:
            with self.subTest(text):
                self.assertEqual(r.hand_type(cards(text)), want)

    def test_slots_and_non_cards_are_skipped(self):
        ids = cards('33') + [-1] * 25
        self.assertEqual(r.hand_type(ids), r.PAIR)
        self.assertEqual(r.hand_type([-1, 108, 500, -7]), 0)
        self.assertEqual((r.value(104), r.value(107), r.value(12), r.value(108)), (15, 16, 13, 0))
        self.assertEqual((r.suit(0), r.suit(26), r.suit(103), r.suit(104), r.suit(-1)),
                         (0, 1, 3, 4, -1))


class CompareTest(unittest.TestCase):
    def cmp(self, a, b):
        sa, sb = cards(a), cards(b)
        return r.compare(r.hand_type(sa), sa, r.hand_type(sb), sb)

    TABLE = [
        ('33333', 'AAAA', 1), ('AAAA', '33333', -1), ('4444', '3333', 1), ('3333', '3333', 0),
        ('333344445555', 'AAAAAAAA', 1), ('xxXX', '333333444444555555', 1),
        ('333333444444555555', 'xxXX', -1), ('333344445555', '444455556666', -1),
        ('34567', '345678', -2), ('33', '4', -2), ('4', '3333', -1), ('3333', 'A', 1),
        ('xx', '22', 1), ('xx', 'XX', -1), ('X', 'x', 1), ('2', 'A', 1),
        ('45678', '34567', 1), ('34567', '34567', 0),
        ('444555666778899', '333444555 99TTJJ', 1),   # lowest value of the whole set
    ]

    def test_compare(self):
        for a, b, want in self.TABLE:
            with self.subTest(a=a, b=b):
                self.assertEqual(self.cmp(a, b), want)

    MAY_BEAT = [
        ('xxXX', '3333444455556', 0), ('333333', 'xxXX3', 1), ('333333', '45678', 0),
        ('X', '345', 0), ('X', '3456', 1), ('33', '4', 0), ('XX', '222', 0), ('XX', '2222', 1),
        ('3', 'A', 1), ('34567', '3333', 1), ('34567', '333', 0),
    ]

    def test_may_beat(self):
        for last, mine, want in self.MAY_BEAT:
            with self.subTest(last=last, mine=mine):
                ids = cards(last)
                self.assertEqual(r.may_beat(r.hand_type(ids), ids, cards(mine)), want)


class FindPlaysTest(unittest.TestCase):
    """What the bots and the server's stand-in play out of a hand."""

    HAND = '3 44 55 66 7 999 JJJJ Q K A 2 xX'

    TABLE = [
        # last play, with bombs, the weakest play that beats it
        ('4', False, '5'), ('44', False, '55'), ('66', False, '99'), ('JJ', False, None),
        ('JJ', True, 'JJJJ'), ('888', False, '999'), ('999', False, 'JJJ'), ('34567', False, None), ('334455', False, '445566'),
        ('2', False, 'x'), ('x', False, 'X'), ('X', True, 'JJJJ'), ('QQQQ', True, None),
        ('TTTT', True, 'JJJJ'), ('XX', False, None),
    ]

    def test_lowest_beating(self):
        hand = cards(self.HAND)
        for last, bombs, want in self.TABLE:
            with self.subTest(last=last, bombs=bombs):
                ids = cards(last)
                got = r.lowest_beating(hand, r.hand_type(ids), ids, bombs=bombs)
                self.assertEqual(None if got is None else ''.join(sorted(faces(got))),
                                 None if want is None else ''.join(sorted(want)))
                if got is not None:
                    self.assertTrue(all(c in hand for c in got))
                    self.assertEqual(r.compare(r.hand_type(got), got, r.hand_type(ids), ids), 1)

    def test_runs_and_composites(self):
        hand = cards('333 444 555 666 77 88 99 TT 3456789TJQKA 8888')
        self.assertEqual(faces(r.lowest_beating(hand, r.STRAIGHT, cards('3456789')) or []), '456789T')
        twp = cards('333444555 667788')
        got = r.lowest_beating(hand, r.TRIPLES_WITH_PAIRS, twp)
        self.assertEqual(r.hand_type(got), r.TRIPLES_WITH_PAIRS)
        self.assertEqual(r.compare(r.TRIPLES_WITH_PAIRS, got, r.TRIPLES_WITH_PAIRS, twp), 1)
        runs = r.bomb_plays(cards('3333 4444 5555 66666 xxXX'))
        self.assertEqual([r.hand_type(b) for b in runs][-3:], [r.BOMB_RUN, r.BOMB_RUN, r.FOUR_JOKERS])
        self.assertEqual(faces(runs[0]), '3333')

    def test_leads(self):
        hand = cards('55 3 K xx')
        self.assertEqual(faces(r.lowest_lead(hand)), '3')
        self.assertEqual(faces(r.lowest_lead(cards('55 66 9'), pair=True)), '55')
        self.assertEqual(faces(r.lowest_lead(cards('5 66'), pair=True)), '5')
        self.assertEqual(faces(r.lowest_single(cards('K 2 4 x'))), '4')
        self.assertIsNone(r.lowest_lead([]))


class SettlementTest(unittest.TestCase):
    RICH = [10000] * 4

    TABLE = [
        # finishing order, doublings: kind, winners, shown chairs, score stake
        ([0, 2], 0, s.DOUBLE_KOU, [0, 2], [1, 3], 3),
        ([3, 1], 0, s.DOUBLE_KOU, [3, 1], [0, 2], 3),
        ([0, 1, 2], 0, s.SINGLE_KOU, [0, 2], [3], 2),
        ([1, 0, 3], 0, s.SINGLE_KOU, [1, 3], [2], 2),
        ([0, 1, 3], 0, s.SELF_KOU, [1, 3], [2], 1),
        ([2, 3, 1], 0, s.SELF_KOU, [3, 1], [0], 1),
        ([0, 2], 2, s.DOUBLE_KOU, [0, 2], [1, 3], 12),
        ([0, 1, 2], 9, s.SINGLE_KOU, [0, 2], [3], 2 * 32),     # doublings stop at five
    ]

    def test_kinds_and_stakes(self):
        for order, doublings, kind, winners, shown, stake in self.TABLE:
            with self.subTest(order=order, doublings=doublings):
                res = s.settle(order, self.RICH, base_silver=100, base_score=2, doublings=doublings)
                self.assertEqual((res.kind, res.winners, res.shown), (kind, winners, shown))
                for c in range(4):
                    sign = 1 if c in winners else -1
                    self.assertEqual(res.score[c], sign * 2 * stake)
                    self.assertEqual(res.silver[c], sign * 100 * stake)

    def test_silver_is_paid_out_of_what_losers_hold(self):
        res = s.settle([0, 2], [5, 7, 0, 150], base_silver=100, base_score=1)
        self.assertEqual(res.silver, [79, -7, 78, -150])  # 157 paid, the odd coin to the first out
        res = s.settle([1, 3], [3, 0, 0, 0], base_silver=100, base_score=1)
        self.assertEqual(res.silver, [-3, 2, 0, 1])
        res = s.settle([0, 2], [1000, -50, 0, 1000], base_silver=10, base_score=1)
        self.assertEqual(res.silver, [15, 0, 15, -30])     # a debt pays nothing

    def test_games_that_are_not_over(self):
        for order in ([0, 1], [0], [], [0, 0], [0, 1, 1]):
            with self.subTest(order=order):
                with self.assertRaises(ValueError):
                    s.settle(order, self.RICH, 1, 1)

    def test_doubling_plays(self):
        table = [('333333', True), ('33333', False), ('xxXX', True), ('333344445555', True),
                 ('334455', False), ('33333333', True)]
        for text, want in table:
            with self.subTest(text):
                ids = cards(text)
                self.assertEqual(s.doubles(r.hand_type(ids), ids), want)

    def test_penalty_and_levels(self):
        self.assertEqual(s.penalty(100, 2, 10000), (-300, -6))
        self.assertEqual(s.penalty(100, 2, 120, doublings=1), (-120, -12))
        levels = [[0, '新手'], [100, '高手'], [50, '熟手']]
        table = [(-5, '新手'), (0, '新手'), (60, '熟手'), (100, '高手'), (5000, '高手')]
        for score, want in table:
            self.assertEqual(s.level_text(score, levels, 'x'), want)
        self.assertEqual(s.level_text(80, [], '旧'), '旧')


if __name__ == '__main__':
    unittest.main()
