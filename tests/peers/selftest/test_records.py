"""The roster's lobby records and the game server's records against fixtures
written out by hand: each fixture lists (offset, hex) over a record of zeros."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from peerlib import records as R                   # noqa: E402
from peerlib import roster                         # noqa: E402
from peerlib.roster import Roster, RosterError     # noqa: E402


def layout(size, pieces):
    """A record of `size` zero bytes with the pieces laid over it, in
    increasing offsets that never overlap (so a fixture cannot hide a typo)."""
    out = bytearray(size)
    end = 0
    for offset, text in pieces:
        raw = bytes.fromhex(text.replace(' ', ''))
        assert offset >= end, 'fixture pieces overlap at %d' % offset
        out[offset:offset + len(raw)] = raw
        end = offset + len(raw)
    assert end <= size
    return bytes(out)


PLAYER = {'user_id': 1001, 'enter4': 7, 'record_kind': 12, 'name': 'zhang', 'nickname': '张三',
          'carried': -1, 'portrait': 5, 'silver': 123456, 'enter28': 0x01020304, 'level': '新手',
          'score': -20, 'experience': 300, 'disconnections': 2, 'speed': 80, 'won': 10,
          'lost': 9, 'drawn': 1, 'chair': 2, 'friend': 1, 'unwelcome': 0}

PLAYER_BYTES = [
    (0, 'e9030000 07000000 0c000000'),
    (20, '7a68616e67'),                     # "zhang"
    (52, 'd5c5c8fd'),                       # "张三" in GBK
    (68, 'ffffffff 05000000'),
    (80, '40e20100 04030201'),              # silver 123456, the +84 value
    (88, 'd0c2cad6'),                       # "新手"
    (104, 'ecffffff 2c010000 02000000 50000000 0a000000 09000000 01000000'),
    (144, '02000000'),                      # chair; +148 watcher 0
    (160, '01000000'),                      # friend
]

ROOM = {'id': 7, 'notice_number': 3, 'options': 0x4000, 'name': '测试房间',
        'advert_host': 'ad.example', 'notice_host': 'n.example', 'table_name': '一号桌',
        'notice_period': 600, 'table_options': 0x80000040, 'enter92': 5, 'enter96': 6,
        'enter104': -2}

ROOM_BYTES = [
    (12, '03000000 00400000'),
    (20, 'b2e2cad4b7bfbce4'),
    (84, '61642e6578616d706c65'),
    (148, '6e2e6578616d706c65'),
    (212, 'd2bbbac5d7c0'),
    (280, '58020000'),
    (292, '40000080 05000000'),
    (304, '06000000 feffffff'),
]


class LobbyRecordsTest(unittest.TestCase):
    def test_player_info(self):
        self.assertEqual(roster.player_info(PLAYER), layout(320, PLAYER_BYTES))
        watcher = dict(PLAYER, watcher=1, chair=3, watched_name='ABC', nickname='')
        want = [p for p in PLAYER_BYTES if p[0] not in (52, 144)]
        want = sorted(want + [(144, '03000000 01000000'), (192, '414243')])
        self.assertEqual(roster.player_info(watcher), layout(320, want))

    def test_texts_fill_their_fields_or_are_refused(self):
        full = roster.player_info({'nickname': '一二三四五六七八'})        # 16 bytes, no terminator
        self.assertEqual(full[52:68].decode('gbk'), '一二三四五六七八')
        self.assertEqual(full[68:72], b'\0' * 4)
        table = [{'nickname': '一二三四五六七八九'}, {'name': 'x' * 33}, {'silver': 1 << 31},
                 {'silver': 'lots'}, {'patch': [[318, 'aabbcc']]}, {'patch': [['x', '00']]}]
        for bad in table:
            with self.subTest(bad):
                with self.assertRaises(RosterError):
                    roster.player_info(bad)
        patched = roster.player_info({'user_id': 1, 'patch': [[12, 'ffff'], [316, '01020304']]})
        self.assertEqual((patched[12:14], patched[316:]), (b'\xff\xff', b'\1\2\3\4'))

    def test_room_info_table_block_and_table_data(self):
        self.assertEqual(roster.room_info(ROOM), layout(444, ROOM_BYTES))
        self.assertEqual(roster.table_block(4, 2), layout(176, [(8, '04000000 02000000')]))
        players = [dict(PLAYER, chair=c, user_id=1001 + c) for c in range(4)]
        watchers = [dict(PLAYER, user_id=2001, chair=1), dict(PLAYER, user_id=2002, chair=0)]
        r = Roster({'room': ROOM, 'players': players, 'watchers': watchers, 'table': 9})
        data = r.table_data()
        self.assertEqual(len(data), 1900 + 2 * 320)
        self.assertEqual(data[:444], layout(444, ROOM_BYTES))
        self.assertEqual(data[444:620], layout(176, [(8, '04000000 02000000')]))
        for c in range(4):
            rec = data[620 + 320 * c:940 + 320 * c]
            self.assertEqual(rec[:4], (1001 + c).to_bytes(4, 'little'))
            self.assertEqual(rec[144:152], bytes([c, 0, 0, 0, 0, 0, 0, 0]))
        self.assertEqual(data[1900:1904], (2001).to_bytes(4, 'little'))
        self.assertEqual(data[1900 + 148:1900 + 152], b'\1\0\0\0')       # a watcher
        self.assertEqual(data[2220 + 144:2220 + 148], b'\0\0\0\0')        # watching chair 0
        # an empty chair packs as zeros; the room's texts follow the watchers
        r = Roster({'room': dict(ROOM, texts=['甲', 'b']), 'players': players[:2]})
        data = r.table_data()
        self.assertEqual(len(data), 1900 + 360)
        self.assertEqual(data[320:324], b'\1\0\0\0')
        self.assertEqual(data[620 + 640:1900], b'\0' * 640)
        self.assertEqual(data[1900:1904], bytes.fromhex('bcd77c62'))       # "甲|b"
        self.assertEqual(data[1904:], b'\0' * 356)

    def test_lobby_layer_and_player_left(self):
        key = bytes(range(16))
        data = Roster().table_data()
        sealed = roster.encipher(key, data)
        self.assertEqual(len(sealed), 1904)                # whole blocks, no extra one
        self.assertEqual(roster.decipher(key, sealed)[:1900], data)
        self.assertEqual(len(roster.encipher(key, b'x' * 32)), 32)
        self.assertEqual(roster.player_left(0x10203, 5, 2), layout(16, [(0, '03020100'), (8, '05000000 02000000')]))

    def test_roster_checks(self):
        table = [{'players': [{'chair': 0}, {'chair': 0}]}, {'players': [{'chair': 4}]},
                 {'players': [{'chair': 1, 'colour': 'red'}]}, {'sofa': 1},
                 {'players': [{'chair': 0, 'user_id': 5}], 'watchers': [{'user_id': 5, 'chair': 0}]},
                 {'watchers': [{'user_id': 6}]}, {'room': {'name': 'x' * 65}},
                 {'levels': [['ten', 'x']]}]
        for bad in table:
            with self.subTest(bad):
                with self.assertRaises(RosterError):
                    Roster(bad)

    def test_a_bots_enter_request(self):
        r = Roster({'game_id': 3, 'lobby_value': 4, 'table': 9, 'room': ROOM, 'players': [PLAYER]})
        body = r.enter_request(2, 'bot2')
        self.assertEqual(body, layout(116, [
            (0, 'e9030000 07000000 00000000 03000000 04000000 07000000 40e20100 04030201'),
            (32, 'ecffffff 09000000 02000000 00000000 00400000'),
            (60, '626f7432'),                                   # "bot2"
            (92, '05000000 06000000 40000080 feffffff')]))
        got = R.parse_enter(body)
        self.assertEqual((got['user'], got['chair'], got['watcher'], got['machine'], got['table_options']),
                         (1001, 2, False, 'bot2', 0x80000040))


class GameRecordsTest(unittest.TestCase):
    def test_notifications(self):
        table = [
            (R.passed(1, 2, 1), [(0, '01000000 02000000 01000000')], 12),
            (R.cards_played(3, [5, 107], 2, True, 0, False, 25),
             [(0, '03000000 05000000 6b000000' + 'ffffffff' * 25),
              (112, '02000000 01000000 00000000 00000000'), (136, '19000000')], 140),
            (R.partner_cards(2, [0]), [(0, '02000000 00000000' + 'ffffffff' * 26)], 112),
            (R.look_answer(1001, 0, 2001, 1, [9, 8]),
             [(0, 'e9030000 00000000 d1070000 01000000 09000000 08000000' + 'ffffffff' * 25)], 124),
            (R.player_quit(2, 0, -300, -3), [(0, '02000000 00000000 d4feffff fdffffff')], 16),
            (R.lookon_left(2001), [(4, 'd1070000')], 8),
            (R.exchange_activity(12), [(16, '0c000000')], 20),
            (R.tickets_won(1001, 50), [(0, 'e9030000'), (16, '32000000')], 20),
        ]
        for body, pieces, size in table:
            with self.subTest(size=size, body=body.hex()[:24]):
                self.assertEqual(body, layout(size, pieces))

    def test_game_over_and_snapshot(self):
        over = R.game_over([1], [[4, 5]], 2, 1, [10, -10, 10, -10], [1, -1, 1, -1],
                           ['新手', 'b', '', 'd'])
        self.assertEqual(over, layout(360, [
            (0, '01000000 ffffffff 04000000 05000000' + 'ffffffff' * 25),
            (116, 'ffffffff' * 27),
            (224, '02000000 01000000 0a000000 f6ffffff 0a000000 f6ffffff'),
            (248, '01000000 ffffffff 01000000 ffffffff'),
            (296, 'd0c2cad6'), (312, '62'), (344, '64')]))
        snap = R.snapshot(2, 1, 3, 100, 1, (0, 1, [7]), 1, False, 20, 3, False, [1, 2], [],
                          [25, 27, 27, 26])
        self.assertEqual(snap, layout(408, [
            (0, '02000000 01000000 03000000 64000000 01000000 04000000 01000000'),
            (40, '14000000 03000000'),
            (52, '00000000 01000000 07000000' + 'ffffffff' * 26),
            (168, '01000000 02000000' + 'ffffffff' * 25),
            (276, 'ffffffff' * 27),
            (384, '19000000 1b000000 1b000000 1a000000')]))

    def test_requests(self):
        head = R.Head(1001, 7, 9, 2)
        self.assertEqual(R.chat_request(head, '好'), layout(88, [(0, 'e9030000 07000000 09000000 02000000 bac3')]))
        self.assertEqual(R.head_request(head, 40, (0, 1, 2, 1001)),
                         layout(40, [(0, 'e9030000 07000000 09000000 02000000 00000000 01000000 02000000 e9030000')]))
        with self.assertRaises(R.RecordError):
            R.chat_request(head, 'x' * 72)


if __name__ == '__main__':
    unittest.main()
