"""The game server through its sockets and its control channel: whole games
with a client of the self-tests' own, the scripts that override the table,
the pushes a test asks for, watchers, and the server run on its own."""

import json
import os
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from peerlib import records as R, rules              # noqa: E402
from peerlib.client import Client, Control           # noqa: E402
from peerlib.roster import DEFAULT, Roster           # noqa: E402
from selftest import fixture                         # noqa: E402

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WATCHER = {'user_id': 2001, 'name': 'watcher', 'chair': 0}


class GameClient(Client):
    """A client of the default roster's table (and its watcher)."""

    def __init__(self, *args, **kw):
        super().__init__(*args, **kw)
        self.roster = Roster(dict(DEFAULT, watchers=[WATCHER]))

    def head(self, chair=0, user=1001):
        return R.Head(user, self.roster.room_id, self.roster.table, chair)

    def enter(self, chair=0, watcher=False):
        if watcher:
            body = R.enter_request(WATCHER['user_id'], 0, True, 1, 0, 1, 0, 0, 0, 1, chair, 0,
                                   'm', 0, 0, 0, 0)
        else:
            body = self.roster.enter_request(chair, 'selftest')
        return self.request(R.ENTER_GAME, body)


class GameServerTest(fixture.PeersCase):
    client_class = GameClient

    def game(self, **args):
        return self.ctl.ok('new_game', **args)['port']

    def play_to_the_end(self, c, chair=0):
        """Plays the lowest it may whenever the turn comes; returns the game
        over record."""
        hand = None
        turn, must_lead, last = -1, True, None
        for _ in range(2000):
            dec = c.notice()
            msg_id, v = dec.header[1], R.ints(dec.data, 90)
            if msg_id == R.GAME_START:
                hand = [x for x in v[8:35]]
                turn, must_lead = v[4], True
                c.send(R.DEAL_FINISHED, R.deal_finished_request(c.head(chair), 'player0'))
            elif msg_id == R.CARDS_PLAYED:
                ids = [x for x in v[1:28] if x != -1]
                if v[0] == chair:
                    hand = [x for x in hand if x not in ids]
                turn, must_lead, last = v[30], bool(v[31]), (v[28], ids)
            elif msg_id == R.PASSED:
                turn, must_lead = v[1], bool(v[2])
            elif msg_id == R.GAME_OVER:
                return dec
            if turn != chair or hand is None or not hand:
                continue
            play = rules.lowest_lead(hand) if must_lead else rules.lowest_beating(hand, *last, bombs=True)
            if play:
                slots = [x if x in play else -1 for x in hand] + [-1] * (27 - len(hand))
                reply = c.request(R.PLAY_CARDS, R.play_request(c.head(chair), slots, rules.hand_type(play),
                                                               int(must_lead)))
            else:
                reply = c.request(R.PASS, R.head_request(c.head(chair), 24))
            self.assertEqual(reply.header[1], R.OK)
            turn = R.ints(reply.data, 2)[0]
        self.fail('the game did not end')

    def test_a_whole_game(self):
        port = self.game(config={'seed': 11})
        c = self.connect(port)
        self.assertEqual(c.request(R.CHECK_VERSION).data[:8], struct.pack('<ii', 12, 0))
        dec = c.enter()
        self.assertEqual((dec.header[1], dec.data), (R.OK, b''))
        c.send(R.START, c.roster.enter_request(0, 'selftest'))
        over = self.play_to_the_end(c)
        state = self.ctl.ok('game')
        self.assertEqual((state['errors'], state['games'], state['phase']), ([], 1, 'idle'))
        v = R.ints(over.data, 90)
        self.assertEqual(v[58:62], state['result']['silver'])
        # the bots were ready before the deal, and are again after the game
        self.assertTrue(self.ctl.ok('game_wait', ready=[1, 2, 3])['done'])
        sent = self.ctl.ok('sent')['messages']
        ids = [m['id'] for m in sent]
        self.assertEqual(ids.count(R.GAME_OVER), 1)
        for part in (sent[:ids.index(R.GAME_START)], sent[ids.index(R.GAME_OVER):]):
            chairs = [R.ints(bytes.fromhex(m['body']), 11)[10] for m in part if m['id'] == R.PLAYER_READY]
            self.assertEqual(sorted(chairs), [1, 2, 3])
        # the server's side saw byte-exact plays: 140 bytes, reply wanted
        plays = [m for m in self.ctl.ok('received')['messages'] if m['id'] == R.PLAY_CARDS]
        self.assertTrue(plays)
        self.assertTrue(all(m['length'] == 140 and m['reply_wanted'] == 1 for m in plays))
        # the client starts the next
        c.send(R.START, c.roster.enter_request(0, 'selftest'))
        self.assertTrue(self.ctl.ok('game_wait', started=2)['done'])

    def test_scripts_override_the_table(self):
        port = self.game(config={'think_ms': [0, None, None, None]}, deal={'first': 0, 'dealer': 2},
                         script={'replies': {'100102': [{'code': 20}, {'action': 'game'}],
                                             '100151': {'action': 'game', 'delay_ms': 200}}})
        c = self.connect(port)
        c.enter()
        c.send(R.START, c.roster.enter_request(0))
        start = R.ints(c.notice(R.GAME_START).data, 68)
        c.send(R.DEAL_FINISHED, R.deal_finished_request(c.head(), 'p'))
        self.assertTrue(self.ctl.ok('game_wait', phase='playing')['done'])
        card = start[8]
        play = R.play_request(c.head(), [card] + [-1] * 26, rules.SINGLE, 1)
        self.assertEqual(c.request(R.PLAY_CARDS, play).header[1], 20)       # the script's
        self.assertEqual(self.ctl.ok('game')['turn'], 0)
        self.assertEqual(c.request(R.PLAY_CARDS, play).header[1], R.OK)    # then the table's
        snap = c.request(R.GET_TABLE, R.head_request(c.head(), 28))
        self.assertEqual((snap.header[1], len(snap.data), R.ints(snap.data, 102)[15]), (R.OK, 408, card))
        # a bot moves when the test says so; a bad move is refused with its reason
        bad = self.ctl('game_act', chair=1, cards=[start[8]])
        self.assertFalse(bad['ok'])
        self.assertIn('not all in the hand', bad['error'])
        self.assertEqual(self.ctl.ok('game_act', chair=1, **{'pass': True})['turn'], 2)

    def test_enter_codes_a_test_asks_for_and_a_watcher_too_early(self):
        port = self.game(roster=dict(DEFAULT, watchers=[WATCHER]))
        self.ctl.ok('script', script={'replies': {'100099': {'code': 100503}}})
        self.assertEqual(self.connect(port).enter().header[1], 100503)
        w = self.connect(port)
        self.assertEqual(w.enter(0, watcher=True).header[1], R.WATCHER_TOO_EARLY)
        entries = self.ctl.ok('game_wait', log='enter')['entries']
        self.assertEqual([e['code'] for e in entries], [R.WATCHER_TOO_EARLY])

    def test_pushes_a_test_asks_for(self):
        port = self.game(roster=dict(DEFAULT, watchers=[WATCHER]), config={'ready_ms': None})
        c = self.connect(port)
        c.enter()
        table = [
            ({'id': R.SILVER_SHORT, 'chair': 2}, '02000000'),
            ({'id': R.SCORE_SHORT, 'chair': 1}, '01000000'),
            ({'id': R.SCORE_OVER, 'chair': 3}, '03000000'),
            ({'id': R.LOBBY_NOTE, 'value': 77}, '4d000000'),
            ({'id': R.PLAYER_QUIT, 'chair': 1, 'forced': 1, 'silver': -5, 'score': -1},
             '01000000 01000000 fbffffff ffffffff'),
            ({'id': R.LOOKON_LEFT, 'user': 2001}, '00000000 d1070000'),
            ({'id': R.EXCHANGE_ACTIVITY, 'activity': 9}, '00000000' * 4 + '09000000'),
            ({'id': R.TICKETS_WON, 'user': 1001, 'tickets': 300}, 'e9030000' + '00000000' * 3 + '2c010000'),
            ({'id': R.GAME_DRAWN, 'ints': [1, 2]}, '01000000 02000000'),
            ({'id': 101999, 'body': 'ffff'}, 'ffff'),
        ]
        for fields, want in table:
            with self.subTest(fields['id']):
                got = self.ctl.ok('game_push', **fields)
                self.assertEqual(got['sent'], 1)
                dec = c.notice()
                self.assertEqual((dec.header[1], dec.data.hex()), (fields['id'], want.replace(' ', '')))
        self.assertFalse(self.ctl('game_push', id=101999)['ok'])            # no fields known
        self.assertEqual(self.ctl.ok('game_push', id=R.SILVER_SHORT, to='watchers')['sent'], 0)

    def test_watcher_look_chat_and_call(self):
        port = self.game(roster=dict(DEFAULT, watchers=[WATCHER]))
        c = self.connect(port)
        c.enter()
        c.send(R.START, c.roster.enter_request(0))
        c.notice(R.GAME_START)
        w = self.connect(port)
        dec = w.enter(0, watcher=True)
        self.assertEqual((dec.header[1], len(dec.data)), (R.OK, 408))
        self.assertEqual(R.ints(dec.data, 102)[42:69], [-1] * 27)
        wh = w.head(0, user=2001)
        w.send(R.ASK_LOOK, R.head_request(wh, 24))
        self.assertEqual(c.notice(R.ASK_LOOK).data, struct.pack('<i', 2001))
        c.send(R.ALLOW_LOOK, R.head_request(c.head(), 32, (2001, 1)))
        v = R.ints(w.notice(R.LOOK_ANSWER).data, 31)
        hand = self.ctl.ok('game')['hands'][0]
        self.assertEqual(v[:4], [1001, 0, 2001, 1])
        self.assertEqual(v[4:31], hand)
        chat = R.chat_request(wh, '看牌 <l=x>')
        w.send(R.CHAT, chat)
        c.send(R.CALL_PLAYER, R.head_request(c.head(), 28, (-1,)))
        entries = self.ctl.ok('game_wait', log='chat')['entries']
        self.assertEqual((entries[0]['body'], entries[0]['text'], entries[0]['user']),
                         (chat.hex(), '看牌 <l=x>', 2001))
        calls = self.ctl.ok('game_wait', log='call')['entries']
        self.assertEqual(calls[0]['called'], -1)
        # nothing of this came back to the player: no look answer, no chat
        sent = self.ctl.ok('sent', conn=0)['messages']
        self.assertNotIn(R.LOOK_ANSWER, [m['id'] for m in sent])

    def test_bad_commands(self):
        cases = [('new_game', {'config': {'think_ms': 'slow'}}), ('new_game', {'roster': {'sofa': 1}}),
                 ('new_game', {'deal': {'hands': [[0] * 27] * 4}}), ('game_wait', {}),
                 ('game_config', {'bot_look': 'maybe'}), ('game_ready', {'chairs': [0]})]
        for cmd, args in cases:
            with self.subTest(cmd=cmd, args=args):
                self.game()
                answer = self.ctl(cmd, **args)
                self.assertFalse(answer['ok'])
                self.assertTrue(answer['error'])
        self.ctl.ok('new_server')
        self.assertIn('no game server', self.ctl('game')['error'])


class StandaloneTest(unittest.TestCase):
    def test_runs_from_one_command_with_the_clients_key(self):
        folder = tempfile.mkdtemp(prefix='dorq-gameserver-')
        key = '00112233445566778899aabbccddeeff'
        ini = os.path.join(folder, 'dorq.ini')
        with open(ini, 'w', newline='') as f:
            f.write('[GAMESET]\r\nSortFlag=1\r\n[keys]\r\n serverkey = %s \r\nLobbyKey=ff\r\n' % key)
        ready = os.path.join(folder, 'ready.json')
        proc = subprocess.Popen([sys.executable, os.path.join(HERE, 'gameserver.py'), '--ini', ini,
                                 '--port', '0', '--seed', '4', '--think-ms', '0,-,0,0',
                                 '--ready-file', ready, '--max-life', '120'],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        try:
            deadline = time.monotonic() + 30
            while not os.path.exists(ready) and time.monotonic() < deadline and proc.poll() is None:
                time.sleep(0.05)
            with open(ready) as f:
                info = json.load(f)
            c = GameClient.connect(info['port'], bytes.fromhex(key))
            c.greeting(len(fixture_greeting()))
            self.assertEqual(c.enter().header[1], R.OK)
            ctl = Control(info['control_port'])
            state = ctl.ok('game')
            self.assertEqual((state['config']['seed'], state['config']['think_ms']), (4, [0, None, 0, 0]))
            self.assertEqual(len(state['members']), 1)
            ctl.close()
            c.close()
        finally:
            proc.send_signal(signal.SIGTERM)
            out = proc.communicate(timeout=20)[0].decode()
        self.assertEqual(proc.returncode, 0, out)
        self.assertIn('table on 127.0.0.1:%d' % info['port'], out)

    def test_refuses_a_missing_key(self):
        folder = tempfile.mkdtemp(prefix='dorq-gameserver-')
        ini = os.path.join(folder, 'dorq.ini')
        with open(ini, 'w') as f:
            f.write('[KEYS]\nLobbyKey=00\n')
        for args in (['--ini', ini], [], ['--key', 'abcd']):
            r = subprocess.run([sys.executable, os.path.join(HERE, 'gameserver.py')] + args + ['--port', '0'],
                               capture_output=True, text=True, timeout=30)
            self.assertNotEqual(r.returncode, 0, args)


def fixture_greeting():
    from peerlib.server import DEFAULT_GREETING
    return DEFAULT_GREETING


if __name__ == '__main__':
    unittest.main()
