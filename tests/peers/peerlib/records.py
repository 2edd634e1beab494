"""The game's requests and notifications, byte for byte: readers for what the
client sends and writers for what the server sends. Integers are int32
little-endian, texts GBK inside fixed fields, chairs absolute (0..3), card
ids -1 for none.

Pure code, so the game server and the self-tests share one description of
every body.
"""

import struct

from . import rules

# requests (client to server)
CHECK_VERSION = 20001
ENTER_GAME = 100099
START = 100100
PLAY_CARDS = 100102
PASS = 100103
ALLOW_LOOK = 100105
ASK_LOOK = 100106
LEAVE_TABLE = 100120
GAME_RUNNING = 100150
GET_TABLE = 100151
PASS_TIMED_OUT = 100160
PLAY_TIMED_OUT = 100161
CALL_PLAYER = 100200
CHAT = 100201
DEAL_FINISHED = 102002

# notifications (server to client); ASK_LOOK is both
LOBBY_NOTE = 100998
PLAYER_READY = 101000
CARDS_PLAYED = 101002
PASSED = 101003
GAME_OVER = 101004
PARTNER_CARDS = 101010
SILVER_SHORT = 101013
SCORE_SHORT = 101014
SCORE_OVER = 101016
GAME_DRAWN = 101021
PLAYER_QUIT = 101022
LOOKON_LEFT = 101023
GAME_START = 101030
LOOK_ANSWER = 101031
EXCHANGE_ACTIVITY = 102000
TICKETS_WON = 102001

# reply codes
OK = 10
WATCHER_TOO_EARLY = 100501
ENTER_FAILED = 100502
ENTER_FAILED_2 = 100503

WATCHER_FLAG = 15                 # EnterGameRequest +8 of a watcher

# body sizes of the requests
SIZES = {ENTER_GAME: 116, START: 116, PLAY_CARDS: 140, PASS: 24, ALLOW_LOOK: 32, ASK_LOOK: 24,
         LEAVE_TABLE: 40, GAME_RUNNING: 24, GET_TABLE: 28, PASS_TIMED_OUT: 24,
         PLAY_TIMED_OUT: 140, CALL_PLAYER: 28, CHAT: 88, DEAL_FINISHED: 48}


class RecordError(ValueError):
    pass


# --- fields -----------------------------------------------------------------

def text_field(text, size, what='text'):
    """A text in a fixed field: GBK, NUL-padded; a text that fills the field
    exactly has no terminator; a longer one is refused."""
    raw = text if isinstance(text, (bytes, bytearray)) else str(text).encode('gbk')
    if len(raw) > size:
        raise RecordError('%s takes at most %d bytes, %r has %d' % (what, size, text, len(raw)))
    return bytes(raw) + b'\0' * (size - len(raw))


def read_text(raw):
    """The text of a fixed field: up to its first NUL (or the whole field)."""
    raw = bytes(raw).split(b'\0', 1)[0]
    return raw.decode('gbk', 'replace')


def ids_field(ids, size=rules.HAND):
    """Card ids packed from the front, -1 after the last."""
    cards = list(ids)
    if len(cards) > size:
        raise RecordError('%d ids do not fit %d slots' % (len(cards), size))
    return cards + [-1] * (size - len(cards))


def ints(body, count):
    """The first `count` int32 of a body; missing ones read as 0."""
    raw = bytes(body)[:4 * count]
    raw += b'\0' * (4 * count - len(raw))
    return list(struct.unpack('<%di' % count, raw))


class Ints:
    """A record built as an array of int32 with byte fields laid over it."""

    def __init__(self, count):
        self.values = [0] * count
        self.patches = []

    def set(self, index, *values):
        for i, v in enumerate(values):
            self.values[index + i] = int(v)
        return self

    def set_ids(self, index, ids, size=rules.HAND):
        return self.set(index, *ids_field(ids, size))

    def set_bytes(self, offset, raw):
        self.patches.append((offset, bytes(raw)))
        return self

    def bytes(self):
        out = bytearray(struct.pack('<%di' % len(self.values), *self.values))
        for offset, raw in self.patches:
            out[offset:offset + len(raw)] = raw
        return bytes(out)


# --- requests ---------------------------------------------------------------

class Head:
    """RequestHead: the first 16 bytes of every table request."""

    def __init__(self, user, room, table, chair):
        self.user, self.room, self.table, self.chair = user, room, table, chair

    @classmethod
    def parse(cls, body):
        return cls(*ints(body, 4))

    def bytes(self):
        return struct.pack('<4i', self.user, self.room, self.table, self.chair)

    def to_json(self):
        return {'user': self.user, 'room': self.room, 'table': self.table, 'chair': self.chair}


ENTER_FIELDS = ('user', 'enter4', 'watcher', 'game_id', 'lobby_value', 'room', 'silver',
                'enter28', 'score', 'table', 'chair')


def parse_enter(body):
    """An EnterGameRequest (the body of enter and start)."""
    v = ints(body, 29)
    out = dict(zip(ENTER_FIELDS, v[:11]))
    out['watcher'] = out['watcher'] == WATCHER_FLAG
    out['room_options'] = v[12] & 0xFFFFFFFF
    out['machine'] = read_text(bytes(body)[60:92])
    out['enter92'], out['enter96'] = v[23], v[24]
    out['table_options'] = v[25] & 0xFFFFFFFF
    out['enter104'] = v[26]
    return out


def enter_request(user, enter4, watcher, game_id, lobby_value, room, silver, enter28, score,
                  table, chair, room_options, machine, enter92, enter96, table_options,
                  enter104):
    r = Ints(29)
    r.set(0, user, enter4, WATCHER_FLAG if watcher else 0, game_id, lobby_value, room, silver,
          enter28, score, table, chair, 0)
    r.set(12, _signed(room_options))
    r.set(23, enter92, enter96, _signed(table_options), enter104)
    r.set_bytes(60, text_field(machine, 31, 'machine id') + b'\0')
    return r.bytes()


def _signed(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v & 0x80000000 else v


def parse_play(body):
    """A play (and a timed-out play): the head, the 27 slots, the type, the
    must-lead flag."""
    v = ints(body, 35)
    return Head(*v[:4]), v[4:31], v[31], v[32]


def play_request(head, slots, kind, must_lead):
    return Ints(35).set(0, *ints(head.bytes(), 4)).set(4, *list(slots)).set(31, kind, must_lead).bytes()


def head_request(head, size, extra=()):
    """A request of a head, some int32 and zeros up to its size."""
    raw = head.bytes() + struct.pack('<%di' % len(extra), *extra)
    return raw + b'\0' * (size - len(raw))


def chat_request(head, text):
    return head.bytes() + text_field(text, 71, 'chat text') + b'\0'


def deal_finished_request(head, name):
    return head.bytes() + text_field(name, 31, 'name') + b'\0'


# --- notifications ----------------------------------------------------------

def game_start(base_silver, base_score, round_no, dealer, first, split, turned, show_turned,
               own, partner_open, partner, seconds, limit):
    """101030, one per receiver: own (and partner) ids as dealt, 27 each."""
    r = Ints(68)
    r.set(0, base_silver, base_score, round_no, dealer, first, split, turned, show_turned)
    r.set(8, *list(own))
    r.set(36, partner_open)
    r.set(39, *list(partner))
    r.set(66, seconds, limit)
    return r.bytes()


def cards_played(chair, ids, kind, clear_others, next_chair, next_must_lead, left):
    r = Ints(35)
    r.set(0, chair).set_ids(1, ids)
    r.set(28, kind, 1 if clear_others else 0, next_chair, 1 if next_must_lead else 0, 0, 0, left)
    return r.bytes()


def passed(chair, next_chair, next_must_lead):
    return Ints(3).set(0, chair, next_chair, 1 if next_must_lead else 0).bytes()


def game_over(shown, hands, doublings, kind, silver, score, levels):
    """101004: shown = the chairs whose hands follow (one or two; -1 fills),
    hands = their ids; silver, score and levels by chair."""
    r = Ints(90)
    chairs = list(shown) + [-1] * (2 - len(shown))
    r.set(0, *chairs)
    r.set_ids(2, hands[0] if len(hands) > 0 else [])
    r.set_ids(29, hands[1] if len(hands) > 1 else [])
    r.set(56, doublings, kind)
    r.set(58, *silver)
    r.set(62, *score)
    for chair, text in enumerate(levels):
        r.set_bytes(4 * 74 + 16 * chair, text_field(text, 16, 'level text'))
    return r.bytes()


def partner_cards(chair, ids):
    return Ints(28).set(0, chair).set_ids(1, ids).bytes()


def look_answer(player, chair, watcher, allowed, ids):
    return Ints(31).set(0, player, chair, watcher, 1 if allowed else 0).set_ids(4, ids).bytes()


def player_ready(enter_body):
    return bytes(enter_body)


def player_quit(chair, forced, silver, score):
    return Ints(4).set(0, chair, forced, silver, score).bytes()


def lookon_left(user):
    return Ints(2).set(0, 0, user).bytes()


def one_int(value):
    return struct.pack('<i', value)


def exchange_activity(activity):
    return Ints(5).set(4, activity).bytes()


def tickets_won(user, tickets):
    return Ints(5).set(0, user).set(4, tickets).bytes()


def snapshot(round_no, dealer, first, base_silver, base_score, last, to_play, must_lead,
             seconds, limit, partner_open, own, partner, counts):
    """TableSnapshot (408 bytes). last: None or (chair, type, ids)."""
    r = Ints(102)
    r.set(0, round_no, dealer, first, base_silver, base_score, 4 if last else 0, to_play,
          1 if must_lead else 0)
    r.set(10, seconds, limit, 1 if partner_open else 0)
    if last:
        r.set(13, last[0], last[1]).set_ids(15, last[2])
    else:
        r.set(13, -1, 0).set_ids(15, [])
    r.set_ids(42, own)
    r.set_ids(69, partner)
    r.set(96, *counts)
    return r.bytes()
