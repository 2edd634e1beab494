"""The people of one table: its room, its four chairs and its watchers, in one
JSON form that the game server plays from and that the test lobby builds its
table data from, so both sides always agree on who sits where.

The form (every field optional but the players' chairs; README.md has the
table of fields):

    {"game_id": 1, "lobby_value": 0, "table": 3,
     "room": {"id": 7, "name": "...", "table_name": "...", ...},
     "levels": [[0, "..."], [100, "..."]],
     "players": [{"chair": 0, "user_id": 1001, "name": "...", "bot": false, ...}, ...],
     "watchers": [{"user_id": 2001, "name": "...", "chair": 1}, ...]}

This module packs the lobby's records from it: PlayerInfo (320 bytes), RoomInfo
(444), the table block (176), the whole table data, the player-left record,
and the lobby's AES layer around a payload.
"""

import copy
import json
import struct

from . import codec, records

PLAYER_INFO_SIZE = 320
ROOM_INFO_SIZE = 444
TABLE_BLOCK_SIZE = 176
TEXTS_SIZE = 360
PLAYERS_AT = ROOM_INFO_SIZE + TABLE_BLOCK_SIZE          # 620
WATCHERS_AT = PLAYERS_AT + 4 * PLAYER_INFO_SIZE          # 1900

# PlayerInfo: JSON field -> (offset, kind, size)
PLAYER_FIELDS = {
    'user_id': (0, 'i', 4),
    'enter4': (4, 'i', 4),            # passed on in the enter request +4
    'record_kind': (8, 'i', 4),
    'name': (20, 's', 32),
    'nickname': (52, 's', 16),
    'carried': (68, 'i', 4),          # a lobby value the client carries unread
    'portrait': (72, 'i', 4),
    'silver': (80, 'i', 4),
    'enter28': (84, 'i', 4),          # passed on in the enter request +28
    'level': (88, 's', 16),
    'score': (104, 'i', 4),
    'experience': (108, 'i', 4),
    'disconnections': (112, 'i', 4),
    'speed': (116, 'i', 4),
    'won': (120, 'i', 4),
    'lost': (124, 'i', 4),
    'drawn': (128, 'i', 4),
    'chair': (144, 'i', 4),           # a watcher's: the chair he watches
    'watcher': (148, 'i', 4),
    'friend': (160, 'i', 4),
    'unwelcome': (164, 'i', 4),
    'watched_name': (192, 's', 32),
}
# Fields the game server reads that no record carries.
SERVER_FIELDS = {'bot', 'machine', 'patch'}

ROOM_FIELDS = {
    'notice_number': (12, 'i', 4),
    'options': (16, 'u', 4),          # bit 14: leaving a running game is refused
    'name': (20, 's', 64),
    'advert_host': (84, 's', 64),
    'notice_host': (148, 's', 64),
    'table_name': (212, 's', 64),
    'notice_period': (280, 'i', 4),
    'table_options': (292, 'u', 4),   # bit 6: the seat check is skipped
    'enter92': (296, 'i', 4),
    'enter96': (304, 'i', 4),
    'enter104': (308, 'i', 4),
}
ROOM_ONLY = {'id', 'texts', 'patch'}   # the room id travels on the command line


class RosterError(records.RecordError):
    """A roster that does not make records (a text too long is one too)."""


def _pack(size, fields, table, what):
    out = bytearray(size)
    for key, (offset, kind, width) in table.items():
        if key not in fields or fields[key] is None:
            continue
        v = fields[key]
        if kind == 's':
            try:
                out[offset:offset + width] = records.text_field(v, width, '%s %s' % (what, key))
            except records.RecordError as e:
                raise RosterError(str(e))
            continue
        if not isinstance(v, int) or isinstance(v, bool):
            raise RosterError('%s %s must be an integer, not %r' % (what, key, v))
        lo, hi = (0, 0xFFFFFFFF) if kind == 'u' else (-(1 << 31), (1 << 31) - 1)
        if not lo <= v <= hi:
            raise RosterError('%s %s %d does not fit 32 bits' % (what, key, v))
        struct.pack_into('<I' if kind == 'u' else '<i', out, offset, v)
    for item in fields.get('patch') or []:
        # raw bytes over the record after packing: for records a lobby never
        # writes (reserved bytes, unterminated texts)
        try:
            offset, raw = int(item[0]), bytes.fromhex(item[1])
        except (TypeError, ValueError, IndexError):
            raise RosterError('%s patch items are [offset, hex]: %r' % (what, item))
        if offset < 0 or offset + len(raw) > size:
            raise RosterError('%s patch at %d of %d bytes runs past %d' % (what, offset, len(raw), size))
        out[offset:offset + len(raw)] = raw
    return bytes(out)


def _check_fields(fields, allowed, what):
    if not isinstance(fields, dict):
        raise RosterError('%s must be an object' % what)
    unknown = set(fields) - allowed
    if unknown:
        raise RosterError('unknown %s fields: %s' % (what, ', '.join(sorted(unknown))))


def player_info(person):
    """The 320-byte PlayerInfo of a player or watcher entry."""
    return _pack(PLAYER_INFO_SIZE, person, PLAYER_FIELDS, 'player')


def room_info(room):
    return _pack(ROOM_INFO_SIZE, room, ROOM_FIELDS, 'room')


def table_block(players, watchers):
    out = bytearray(TABLE_BLOCK_SIZE)
    struct.pack_into('<ii', out, 8, players, watchers)
    return bytes(out)


def texts_block(texts):
    """The optional 360-byte block of '|'-separated texts."""
    try:
        return records.text_field('|'.join(texts), TEXTS_SIZE, 'room texts')
    except (records.RecordError, TypeError) as e:
        raise RosterError(str(e))


def player_left(lobby_window, table, chair):
    """The lobby's player-left record (16 bytes)."""
    return struct.pack('<4i', lobby_window, 0, table, chair)


def encipher(key, payload):
    """The lobby's layer around a payload: AES-128-ECB over the payload filled
    with zeros to whole blocks (no extra block when it is whole already)."""
    from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
    raw = bytes(payload)
    raw += b'\0' * (-len(raw) % 16)
    e = Cipher(algorithms.AES(bytes(key)), modes.ECB()).encryptor()
    return e.update(raw) + e.finalize()


def decipher(key, data):
    return codec.aes_ecb_decrypt(key, data)


DEFAULT = {
    'game_id': 1, 'lobby_value': 0, 'table': 1,
    'room': {'id': 1, 'name': '测试房间', 'table_name': '一号桌'},
    'players': [
        {'chair': 0, 'user_id': 1001, 'name': 'player0', 'nickname': '东家', 'portrait': 1,
         'silver': 10000, 'level': '新手', 'score': 0},
        {'chair': 1, 'user_id': 1002, 'name': 'bot1', 'nickname': '南家', 'portrait': 2,
         'silver': 10000, 'level': '新手', 'score': 0, 'bot': True},
        {'chair': 2, 'user_id': 1003, 'name': 'bot2', 'nickname': '西家', 'portrait': 3,
         'silver': 10000, 'level': '新手', 'score': 0, 'bot': True},
        {'chair': 3, 'user_id': 1004, 'name': 'bot3', 'nickname': '北家', 'portrait': 4,
         'silver': 10000, 'level': '新手', 'score': 0, 'bot': True},
    ],
    'watchers': [],
}


class Roster:
    """A checked roster. players[c] is the entry of chair c (None when the
    chair is empty); every record packs on demand from the current figures,
    so silver and score changed by a game show in the next table data."""

    TOP = {'game_id', 'lobby_value', 'table', 'room', 'levels', 'players', 'watchers'}

    def __init__(self, data=None):
        data = copy.deepcopy(DEFAULT if data is None else data)
        _check_fields(data, self.TOP, 'roster')
        self.game_id = self._int(data, 'game_id', 1)
        self.lobby_value = self._int(data, 'lobby_value', 0)
        self.table = self._int(data, 'table', 1)
        self.room = data.get('room', {})
        _check_fields(self.room, set(ROOM_FIELDS) | ROOM_ONLY, 'room')
        self.room_id = self._int(self.room, 'id', 1)
        self.levels = data.get('levels') or []
        if not all(isinstance(x, list) and len(x) == 2 and isinstance(x[0], int) for x in self.levels):
            raise RosterError('levels are [lowest score, text] pairs')
        self.players = [None] * 4
        for p in data.get('players', []):
            _check_fields(p, set(PLAYER_FIELDS) | SERVER_FIELDS, 'player')
            chair = p.get('chair')
            if not isinstance(chair, int) or not 0 <= chair <= 3:
                raise RosterError('a player needs a chair 0..3: %r' % (p,))
            if self.players[chair] is not None:
                raise RosterError('two players in chair %d' % chair)
            p = dict(p)
            p['watcher'] = 0
            self.players[chair] = p
        self.watchers = []
        for w in data.get('watchers', []):
            _check_fields(w, set(PLAYER_FIELDS) | SERVER_FIELDS, 'watcher')
            if not isinstance(w.get('chair'), int):
                raise RosterError('a watcher needs the chair he watches: %r' % (w,))
            w = dict(w)
            w['watcher'] = w.get('watcher', 1) or 1
            self.watchers.append(w)
        ids = [p['user_id'] for p in self.players if p and p.get('user_id')]
        ids += [w.get('user_id', 0) for w in self.watchers]
        if len(ids) != len(set(ids)):
            raise RosterError('user ids must be unique: %r' % ids)
        for person in [p for p in self.players if p] + self.watchers:
            player_info(person)           # refuse a field that does not fit now
        room_info(self.room)
        if self.room.get('texts') is not None:
            texts_block(self.room['texts'])

    @staticmethod
    def _int(fields, key, default):
        v = fields.get(key, default)
        if not isinstance(v, int) or isinstance(v, bool):
            raise RosterError('%s must be an integer' % key)
        return v

    @classmethod
    def load(cls, path):
        with open(path, encoding='utf-8') as f:
            return cls(json.load(f))

    # --- lookups ------------------------------------------------------------

    def player(self, chair):
        return self.players[chair] if 0 <= chair <= 3 else None

    def user(self, chair):
        p = self.player(chair)
        return p.get('user_id', 0) if p else 0

    def find(self, user_id):
        """(entry, is watcher) of a user id, or (None, False)."""
        for p in self.players:
            if p and p.get('user_id') == user_id:
                return p, False
        for w in self.watchers:
            if w.get('user_id') == user_id:
                return w, True
        return None, False

    def is_bot(self, chair):
        p = self.player(chair)
        return bool(p and p.get('bot'))

    def display_name(self, person):
        name, nick = person.get('name', ''), person.get('nickname', '')
        return '%s[%s]' % (name, nick) if nick else name

    # --- the lobby's records ------------------------------------------------

    def player_records(self):
        """The four seated PlayerInfo, chairs 0..3 (zeros for an empty one)."""
        return [player_info(p) if p else bytes(PLAYER_INFO_SIZE) for p in self.players]

    def watcher_records(self):
        return [player_info(w) for w in self.watchers]

    def room_info(self):
        texts = self.room.get('texts')
        room = dict(self.room)
        if texts is not None:
            # the flag that the text block follows, unless the room sets it itself
            patch = [[320, '01000000']] + list(room.get('patch') or [])
            room['patch'] = patch
        return room_info(room)

    def table_block(self):
        return table_block(4, len(self.watchers))

    def table_data(self):
        """The lobby's table data: RoomInfo, the table block, the four players,
        the watchers and, when the room has texts, the text block."""
        out = self.room_info() + self.table_block() + b''.join(self.player_records())
        out += b''.join(self.watcher_records())
        if self.room.get('texts') is not None:
            out += texts_block(self.room['texts'])
        return out

    def enter_request(self, chair, machine='bot'):
        """The enter request a seated player's client would send (the server
        echoes it as a bot's readiness)."""
        p = self.players[chair] or {}
        return records.enter_request(
            p.get('user_id', 0), p.get('enter4', 0), False, self.game_id, self.lobby_value,
            self.room_id, p.get('silver', 0), p.get('enter28', 0), p.get('score', 0),
            self.table, chair, self.room.get('options', 0), p.get('machine', machine),
            self.room.get('enter92', 0), self.room.get('enter96', 0),
            self.room.get('table_options', 0), self.room.get('enter104', 0))

    def to_json(self):
        return {'game_id': self.game_id, 'lobby_value': self.lobby_value, 'table': self.table,
                'room': self.room, 'levels': self.levels,
                'players': [p for p in self.players if p], 'watchers': self.watchers}
