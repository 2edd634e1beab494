"""The game server's table without sockets: a fake clock and a recording io,
requests built byte for byte, the notifications read back by their layouts."""

import copy
import heapq
import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from peerlib import records as R                     # noqa: E402
from peerlib import roster, rules, settlement        # noqa: E402
from peerlib.table import Table, REFUSED             # noqa: E402


class FakeClock:
    def __init__(self):
        self.t = 0.0
        self.queue = []
        self.n = 0

    def now(self):
        return self.t

    def later(self, seconds, fn):
        handle = Handle(self.t + seconds, self.n, fn)
        self.n += 1
        heapq.heappush(self.queue, handle)
        return handle

    def advance(self, seconds=0.0):
        """Runs every timer due by then, in time order (timers they set too)."""
        end = self.t + seconds
        for _ in range(100000):
            while self.queue and self.queue[0].cancelled:
                heapq.heappop(self.queue)
            if not self.queue or self.queue[0].due > end:
                break
            h = heapq.heappop(self.queue)
            self.t = max(self.t, h.due)
            h.fn()
        self.t = end


class Handle:
    def __init__(self, due, n, fn):
        self.due, self.n, self.fn, self.cancelled = due, n, fn, False

    def __lt__(self, other):
        return (self.due, self.n) < (other.due, other.n)

    def cancel(self):
        self.cancelled = True


class FakeIO:
    def __init__(self):
        self.sent = {}

    def push(self, conn, msg_id, body):
        self.sent.setdefault(conn, []).append((msg_id, bytes(body)))

    @staticmethod
    def name(conn):
        return conn

    def take(self, conn, msg_id=None):
        """The messages sent to conn since the last take (of one id or all)."""
        got = self.sent.get(conn, [])
        if msg_id is None:
            self.sent[conn] = []
            return got
        self.sent[conn] = [m for m in got if m[0] != msg_id]
        return [m for m in got if m[0] == msg_id]


WATCHERS = [{'user_id': 2001, 'name': 'watcher0', 'chair': 0},
            {'user_id': 2002, 'name': 'watcher1', 'chair': 1}]


def roster_data(**extra):
    data = copy.deepcopy(roster.DEFAULT)
    data['watchers'] = copy.deepcopy(WATCHERS)
    data.update(extra)
    return data


def plain_hands():
    """A fixed deal: chair c holds ids 27c .. 27c + 26."""
    return [list(range(27 * c, 27 * c + 27)) for c in range(4)]


class TableCase(unittest.TestCase):
    def setUp(self):
        self.clock = FakeClock()
        self.io = FakeIO()
        self.table = Table(roster_data(), {'seed': 7}, self.io, self.clock)
        self.replies = {}

    # --- requests as the client builds them ---

    def request(self, conn, msg_id, body):
        got = []
        self.table.handle(conn, msg_id, body, lambda code, b: got.append((code, bytes(b))))
        self.replies[conn] = got
        return got[0] if got else None

    def head(self, chair, user=None, watcher=False):
        r = self.table.roster
        if user is None:
            user = (WATCHERS[0 if chair == 0 else 1]['user_id'] if watcher else r.user(chair))
        return R.Head(user, r.room_id, r.table, chair)

    def enter(self, conn, chair=0, watcher=False, user=None):
        if watcher:
            w = next(x for x in WATCHERS if x['chair'] == chair)
            body = R.enter_request(user or w['user_id'], 0, True, 1, 0, 1, 0, 0, 0,
                                   self.table.roster.table, chair, 0, 'm', 0, 0, 0, 0)
        else:
            body = self.table.roster.enter_request(chair, 'machine')
            if user is not None:
                body = struct.pack('<i', user) + body[4:]
        return self.request(conn, R.ENTER_GAME, body)

    def start(self, conn, chair=0):
        return self.request(conn, R.START, self.table.roster.enter_request(chair))

    def play(self, conn, chair, ids, kind=None, must_lead=None):
        hand = self.table.hands[chair]
        slots = [c if c in ids else -1 for c in hand] + [-1] * (27 - len(hand))
        extra = [c for c in ids if c not in hand]           # refused anyway; keep them in
        for c in extra:
            slots[slots.index(-1)] = c
        kind = rules.hand_type(ids) if kind is None else kind
        ml = int(self.table.must_lead) if must_lead is None else must_lead
        return self.request(conn, R.PLAY_CARDS, R.play_request(self.head(chair), slots, kind, ml))

    def pass_(self, conn, chair):
        return self.request(conn, R.PASS, R.head_request(self.head(chair), 24))

    def deal_finished(self, conn, chair=0):
        return self.request(conn, R.DEAL_FINISHED, R.deal_finished_request(self.head(chair), 'player0[东家]'))

    def seat_and_deal(self, conn='c0', hands=None, first=None, dealer=0):
        plan = {'dealer': dealer}
        if hands is not None:
            plan['hands'] = hands
        if first is not None:
            plan['first'] = first
        self.table.plan_deal(plan)
        self.assertEqual(self.enter(conn), (R.OK, b''))
        self.start(conn)
        self.clock.advance(0)                  # the bots get ready
        self.assertEqual(self.table.phase, 'dealing')

    def played(self, conn):
        return [R.ints(b, 35) for i, b in self.io.take(conn, R.CARDS_PLAYED)]


class DealTest(TableCase):
    def test_deal_order_start_record_and_the_wait_for_every_deal(self):
        self.table.configure({'partner_open': True, 'turn_seconds': 25, 'auto_limit': 2,
                              'base_silver': 50, 'base_score': 3})
        self.seat_and_deal(dealer=1)
        t = self.table
        (start,) = self.io.take('c0', R.GAME_START)
        v = R.ints(start[1], 68)
        self.assertEqual(len(start[1]), 272)
        self.assertEqual(v[:8], [50, 3, 1, 1, 3, 54, t.turned, 1])
        self.assertEqual(v[8:35], t.dealt[0])
        self.assertEqual((v[36], v[39:66], v[66], v[67]), (1, t.dealt[2], 25, 2))
        # the pile deals slot k to chair (dealer - k) mod 4, slot k // 4 of its hand:
        # the turned card (pile slot 54) lies in the dealer's partner's slot 13
        self.assertEqual(t.turned, t.dealt[3][13])
        self.assertEqual(sorted(c for h in t.dealt for c in h), list(range(108)))
        # the bots wait until the client's deal is finished
        self.clock.advance(60)
        self.assertEqual(t.phase, 'dealing')
        self.assertEqual([len(h) for h in t.hands], [27] * 4)
        self.deal_finished('c0')
        self.assertEqual((t.phase, t.timed), ('playing', True))

    def test_seeded_deals_repeat(self):
        deals = []
        for _ in range(2):
            self.setUp()
            self.table.configure({'seed': 99})
            self.seat_and_deal()
            deals.append(self.table.dealt)
        self.assertEqual(deals[0], deals[1])

    def test_readiness_goes_to_the_others_and_to_a_newcomer(self):
        self.table.configure({'ready_ms': [None, 0, 0, None]})
        self.enter('c0')
        self.clock.advance(0)
        got = self.io.take('c0', R.PLAYER_READY)
        self.assertEqual([R.ints(b, 11)[10] for _, b in got], [1, 2])
        self.start('c0')
        self.assertEqual(self.io.take('c0', R.PLAYER_READY), [])      # not back to the sender
        self.table.started = 1                                          # watchers may enter now
        self.enter('w0', 0, watcher=True)
        got = self.io.take('w0', R.PLAYER_READY)
        self.assertEqual([R.ints(b, 11)[10] for _, b in got], [0, 1, 2])
        self.assertEqual(got[0][1], self.table.roster.enter_request(0))
        self.table.make_ready([3])
        self.assertEqual(self.table.phase, 'dealing')
        self.assertEqual([R.ints(b, 11)[10] for _, b in self.io.take('c0', R.PLAYER_READY)], [3])


class TurnTest(TableCase):
    def test_refusals(self):
        self.seat_and_deal(hands=plain_hands(), first=0)
        self.deal_finished('c0')
        t = self.table
        hand = t.hands[0]
        wrong_user = R.Head(999, t.roster.room_id, t.roster.table, 0)
        table = [
            ('a card not in the hand', lambda: self.play('c0', 0, [hand[0], 60])),
            ('no hand', lambda: self.play('c0', 0, [hand[0], hand[1]])),
            ('a wrong type', lambda: self.play('c0', 0, [hand[0]], kind=rules.PAIR)),
            ('an empty play', lambda: self.play('c0', 0, [])),
            ('a pass when leading', lambda: self.pass_('c0', 0)),
            ('another user', lambda: self.request('c0', R.PLAY_CARDS,
                                                  R.play_request(wrong_user, [hand[0]] + [-1] * 26, 1, 1))),
            ('a short body', lambda: self.request('c0', R.PASS, R.head_request(self.head(0), 20))),
            ('a stranger', lambda: self.request('c9', R.PASS, R.head_request(self.head(0), 24))),
        ]
        for what, send in table:
            with self.subTest(what):
                self.io.take('c0')
                self.assertEqual(send(), (REFUSED, b''))
                self.assertEqual(self.io.take('c0'), [])
                self.assertEqual((t.turn, len(t.hands[0])), (0, 27))
        # a play that does not beat, and a play out of turn
        self.table.configure({'think_ms': [0, None, None, None]})
        self.assertEqual(self.play('c0', 0, [1])[0], R.OK)               # a 4
        t.act(1, cards=[28])                                             # a 5
        t.act(2, pass_=True)
        t.act(3, pass_=True)
        self.assertEqual((t.turn, t.must_lead), (0, False))
        self.assertEqual(self.play('c0', 0, [0])[0], REFUSED)           # a 3 does not beat it
        self.assertEqual(self.pass_('c0', 0)[0], R.OK)
        self.assertEqual(self.play('c0', 0, [2])[0], REFUSED)           # out of turn
        self.assertEqual(len(t.errors), 2, t.errors)                    # the bad head, the short body
        reasons = [e['reason'] for e in t.log if e['kind'] == 'refused']
        self.assertIn('do not beat', reasons[-2])
        self.assertIn('out of turn', reasons[-1])

    def test_play_reply_precedes_its_notification_and_counts_follow(self):
        self.table.configure({'think_ms': [0, None, None, None]})
        self.seat_and_deal(hands=plain_hands(), first=0)
        self.deal_finished('c0')
        t = self.table
        self.io.take('c0')
        pair = [t.hands[0][0], t.hands[0][13]]                          # two 3s
        code, body = self.play('c0', 0, pair)
        self.assertEqual((code, R.ints(body, 4)), (R.OK, [1, 0, 0, 0]))
        (p,) = self.played('c0')
        self.assertEqual(p[0], 0)
        self.assertEqual(p[1:3], pair)
        self.assertEqual(p[3:28], [-1] * 25)
        self.assertEqual(p[28:35], [rules.PAIR, 1, 1, 0, 0, 0, 25])
        for chair in (1, 2, 3):
            t.act(chair, pass_=True)
        passes = [R.ints(b, 3) for _, b in self.io.take('c0', R.PASSED)]
        self.assertEqual(passes, [[1, 2, 0], [2, 3, 0], [3, 0, 1]])     # the lead comes back
        self.assertEqual((t.turn, t.must_lead), (0, True))
        # leading again: the play clears the others' played cards ([29])
        code, body = self.play('c0', 0, [t.hands[0][0]])
        self.assertEqual(self.played('c0')[0][29], 1)

    def test_lead_goes_to_the_partner_of_a_player_out(self):
        self.table.configure({'think_ms': [0, None, None, None]})
        self.seat_and_deal(hands=plain_hands(), first=0)
        self.deal_finished('c0')
        t = self.table
        t.hands[0] = [t.hands[0][5]]                                    # one card left
        self.io.take('c0')
        self.assertEqual(self.play('c0', 0, list(t.hands[0]))[0], R.OK)
        (mate,) = self.io.take('c0', R.PARTNER_CARDS)
        self.assertEqual(R.ints(mate[1], 28)[:28], [2] + t.hands[2])
        self.assertEqual(t.finished, [0])
        for chair in (1, 2, 3):
            t.act(chair, pass_=True)
        passes = [R.ints(b, 3) for _, b in self.io.take('c0', R.PASSED)]
        self.assertEqual(passes, [[1, 2, 0], [2, 3, 0], [3, 2, 1]])
        self.assertEqual((t.turn, t.must_lead), (2, True))
        # the partner goes out too: a double kou, the losers' hands shown
        t.hands[2] = [t.hands[2][0]]
        t.act(2, cards=list(t.hands[2]))
        (over,) = self.io.take('c0', R.GAME_OVER)
        v = R.ints(over[1], 90)
        self.assertEqual(len(over[1]), 360)
        self.assertEqual(v[0:2], [1, 3])
        self.assertEqual(v[2:29], t.hands[1])
        self.assertEqual(v[29:56], t.hands[3])
        self.assertEqual(v[56:58], [0, settlement.DOUBLE_KOU])
        self.assertEqual(v[58:62], [300, -300, 300, -300])
        self.assertEqual(v[62:66], [3, -3, 3, -3])
        self.assertEqual(R.read_text(over[1][296:312]), '新手')
        self.assertEqual((t.phase, t.games, t.roster.player(0)['silver']), ('idle', 1, 10300))
        self.assertEqual(t.next_dealer, 0)


class WholeGameTest(TableCase):
    def test_a_whole_game_against_three_bots(self):
        """The client at chair 0 plays the lowest it may; every notification
        is checked against the table as the client sees it."""
        self.table.configure({'seed': 3, 'bomb_chance': 0.5})
        self.seat_and_deal()
        self.deal_finished('c0')
        t = self.table
        counts = [27] * 4
        mine = list(t.dealt[0])
        last = None
        for step in range(1000):
            self.clock.advance(0)
            for kind, body in self.io.take('c0'):
                if kind == R.CARDS_PLAYED:
                    v = R.ints(body, 35)
                    ids = [c for c in v[1:28] if c != -1]
                    counts[v[0]] -= len(ids)
                    self.assertEqual(v[34], counts[v[0]])
                    self.assertEqual(v[28], rules.hand_type(ids))
                    if last is not None and not v[29]:
                        self.assertEqual(rules.compare(v[28], ids, last[0], last[1]), 1)
                    last = (v[28], ids)
                elif kind == R.PASSED:
                    v = R.ints(body, 3)
                    if v[2]:
                        last = None
            if t.phase == 'idle':
                break
            if t.turn != 0:
                continue
            if t.must_lead:
                code, body = self.play('c0', 0, rules.lowest_lead(mine))
            else:
                ids = rules.lowest_beating(mine, t.last[1], t.last[2], bombs=True)
                code, body = self.play('c0', 0, ids) if ids else self.pass_('c0', 0)
            self.assertEqual(code, R.OK)
            mine = list(t.hands[0])
        self.assertEqual(t.phase, 'idle', 'the game did not end')
        res = t.result
        self.assertEqual(sum(res.silver), 0)
        self.assertEqual(t.errors, [])
        self.assertEqual(counts, [len(h) for h in t.hands])
        self.assertTrue(settlement.is_over(t.finished))
        # the bots get ready again for the next game; the client has to press Start
        self.clock.advance(0)
        self.assertEqual(sorted(t.ready), [1, 2, 3])


class HintTest(TableCase):
    def test_a_hint_is_a_legal_move_of_the_chair_to_play_and_plays_nothing(self):
        self.table.configure({'think_ms': [0, None, None, None]})
        self.seat_and_deal(hands=plain_hands(), first=0)
        self.deal_finished('c0')
        t = self.table
        hand = list(t.hands[0])
        lead = t.hint(0)
        self.assertEqual(lead, rules.lowest_lead(hand))
        self.assertEqual(t.hands[0], hand)
        with self.assertRaises(Exception):
            t.hint(1)
        self.assertEqual(self.play('c0', 0, lead)[0], R.OK)
        follow = t.hint(1)
        if follow is None:
            self.assertIsNone(rules.lowest_beating(t.hands[1], t.last[1], t.last[2]))
        else:
            self.assertEqual(rules.compare(rules.hand_type(follow), follow, t.last[1], t.last[2]), 1)


class TimeOutTest(TableCase):
    def test_a_time_out_is_honoured_only_when_the_chair_is_out_of_time(self):
        self.table.configure({'think_ms': [0, None, None, None], 'turn_seconds': 20})
        self.seat_and_deal(hands=plain_hands(), first=1)
        self.deal_finished('c0')
        t = self.table
        user = t.roster.user(0)
        play_report = R.play_request(self.head(1, user=user), [0] * 27, 0, 1)
        pass_report = R.head_request(self.head(1, user=user), 24)
        self.clock.advance(19)
        self.request('c0', R.PLAY_TIMED_OUT, play_report)
        self.assertEqual((t.turn, self.played('c0')), (1, []))
        self.clock.advance(1)
        lowest = rules.lowest_single(t.hands[1])
        self.request('c0', R.PLAY_TIMED_OUT, play_report)
        (p,) = self.played('c0')
        self.assertEqual((p[0], p[1:3], p[28]), (1, lowest + [-1], rules.SINGLE))  # its lowest card
        self.assertEqual(t.turn, 2)
        # a report for a chair that is not to play changes nothing
        self.clock.advance(30)
        self.request('c0', R.PASS_TIMED_OUT, pass_report)
        self.assertEqual((t.turn, self.io.take('c0', R.PASSED)), (2, []))
        # a chair that need not lead passes when it runs out of time
        t.act(2, cards=[t.hands[2][12]])                       # a 2 (id 66)
        t.act(3, pass_=True)
        self.pass_('c0', 0)
        self.assertEqual((t.turn, t.must_lead), (1, False))
        self.clock.advance(20)
        self.request('c0', R.PASS_TIMED_OUT, pass_report)
        self.assertEqual(R.ints(self.io.take('c0', R.PASSED)[-1][1], 3), [1, 2, 1])


class WatcherTest(TableCase):
    def test_watchers_enter_look_and_leave(self):
        self.assertEqual(self.enter('w0', 0, watcher=True), (R.WATCHER_TOO_EARLY, b''))
        self.table.configure({'think_ms': [0, None, None, None]})
        self.seat_and_deal(hands=plain_hands(), first=0)
        t = self.table
        code, snap = self.enter('w0', 0, watcher=True)
        v = R.ints(snap, 102)
        self.assertEqual((code, len(snap)), (R.OK, 408))
        self.assertEqual(v[42:69], [-1] * 27)                    # no cards for a watcher
        self.assertEqual(v[96:100], [27] * 4)
        self.enter('w1', 1, watcher=True)
        self.deal_finished('c0')
        self.io.take('c0'), self.io.take('w0'), self.io.take('w1')
        # the watcher asks: only the watched chair's client hears it
        self.request('w0', R.ASK_LOOK, R.head_request(self.head(0, watcher=True), 24))
        self.assertEqual(self.io.take('c0'), [(R.ASK_LOOK, struct.pack('<i', 2001))])
        self.assertEqual(self.io.take('w1'), [])
        # the player agrees: the asking watcher gets exactly the present ids
        t.hands[0].remove(t.hands[0][3])
        allow = R.head_request(self.head(0), 32, (2001, 1))
        self.request('c0', R.ALLOW_LOOK, allow)
        (answer,) = self.io.take('w0')
        v = R.ints(answer[1], 31)
        self.assertEqual(answer[0], R.LOOK_ANSWER)
        self.assertEqual(v[:4], [t.roster.user(0), 0, 2001, 1])
        self.assertEqual(v[4:30], t.hands[0])
        self.assertEqual(v[30], -1)
        self.assertEqual((self.io.take('c0'), self.io.take('w1')), ([], []))
        # refused: no ids
        self.request('c0', R.ALLOW_LOOK, R.head_request(self.head(0), 32, (2001, 0)))
        self.assertEqual(R.ints(self.io.take('w0')[0][1], 31)[3:], [0] + [-1] * 27)
        # a bot's chair answers by itself
        self.request('w1', R.ASK_LOOK, R.head_request(self.head(1, watcher=True), 24))
        v = R.ints(self.io.take('w1')[0][1], 31)
        self.assertEqual(v[:4], [t.roster.user(1), 1, 2002, 1])
        # a watcher's re-sync carries the counts and no cards; a play lies on the table
        self.play('c0', 0, [t.hands[0][0]])
        code, snap = self.request('w0', R.GET_TABLE, R.head_request(self.head(0, watcher=True), 28, (1,)))
        v = R.ints(snap, 102)
        self.assertEqual((v[5], v[6], v[7], v[13], v[14]), (4, 1, 0, 0, rules.SINGLE))
        self.assertEqual(v[15:17], [t.last[2][0], -1])
        self.assertEqual(v[96:100], [25, 27, 27, 27])
        # a watcher leaves: the others hear 101023
        self.io.take('c0')
        self.request('w1', R.LEAVE_TABLE, R.head_request(self.head(1, watcher=True), 40, (1, 1, 1, 2002)))
        self.assertEqual(self.io.take('c0'), [(R.LOOKON_LEFT, struct.pack('<ii', 0, 2002))])

    def test_a_seated_player_leaving_mid_game_and_a_relaunched_copy(self):
        self.seat_and_deal(hands=plain_hands(), first=0)
        self.deal_finished('c0')
        t = self.table
        # a relaunched copy enters the running game: it replaces the old connection
        code, snap = self.enter('c0b')
        v = R.ints(snap, 102)
        self.assertEqual(code, R.OK)
        self.assertEqual(v[42:69], t.hands[0])
        self.assertEqual(v[69:96], [-1] * 27)                # the partner's hand is closed
        self.assertNotIn('c0', t.members)
        self.enter('w0', 0, watcher=True)
        self.io.take('w0')
        self.request('c0b', R.LEAVE_TABLE, R.head_request(self.head(0), 40, (0, 1, 0, t.roster.user(0))))
        (quit_,) = self.io.take('w0')
        self.assertEqual((quit_[0], R.ints(quit_[1], 4)), (R.PLAYER_QUIT, [0, 0, -300, -3]))
        self.assertEqual((t.phase, t.seats[0]), ('idle', None))


class RecordsTest(TableCase):
    def test_chat_call_version_and_running(self):
        self.enter('c0')
        chat = R.chat_request(self.head(0), '你好 <b>')
        self.request('c0', R.CHAT, chat)
        self.request('c0', R.CALL_PLAYER, R.head_request(self.head(0), 28, (2,)))
        chats = [e for e in self.table.log if e['kind'] in ('chat', 'call')]
        self.assertEqual(chats[0]['text'], '你好 <b>')
        self.assertEqual(chats[0]['body'], chat.hex())
        self.assertEqual(chats[1]['called'], 2)
        self.assertEqual(self.request('x', R.CHECK_VERSION, b''), (R.OK, struct.pack('<7i', 12, 0, 0, 0, 0, 0, 0)))
        self.assertEqual(self.request('c0', R.GAME_RUNNING, R.head_request(self.head(0), 24)),
                         (R.OK, struct.pack('<i', 0)))

    def test_enter_refusals(self):
        table = [('an unknown user', dict(user=4242)), ('a bot\'s chair', dict(chair=1)),
                 ('a watcher as a player', dict(user=2001))]
        for what, args in table:
            with self.subTest(what):
                self.assertEqual(self.enter('cx', **args), (R.ENTER_FAILED, b''))
        self.assertEqual(self.request('cx', R.ENTER_GAME, b'\0' * 40), (R.ENTER_FAILED, b''))
        self.assertEqual(self.table.members, {})


if __name__ == '__main__':
    unittest.main()
