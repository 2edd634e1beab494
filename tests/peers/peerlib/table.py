"""One card table of the game server: its chairs (bots and clients), its
watchers, the deal, the turns, the finishing order, the settlement and the
look requests, driven by the clients' requests and by the bots' timers.

The table knows no sockets: it is handed each decoded request with a way to
reply, sends through an `io` object (push(conn, id, body)) and keeps time
through a `clock` (now(), later(seconds, fn) -> handle with cancel()), so the
self-tests drive it with a fake clock as the server drives it with asyncio.
Every change calls on_change(), which wakes the control channel's waits.
"""

import random

from . import records as R
from . import rules, settlement
from .roster import Roster

IDLE, DEALING, PLAYING = 'idle', 'dealing', 'playing'
SPLIT = 54                       # the deal pile's split index: the second column's first slot

REFUSED = 11                     # the reply code of a refused play or pass (anything but 10 is)


class ConfigError(ValueError):
    pass


def _per_chair(value, what):
    """An int, null, or four of them (per chair)."""
    if isinstance(value, list):
        if len(value) != 4 or not all(v is None or (isinstance(v, int) and v >= 0) for v in value):
            raise ConfigError('%s takes four milliseconds (or null) per chair' % what)
        return list(value)
    if value is None or (isinstance(value, int) and not isinstance(value, bool) and value >= 0):
        return [value] * 4
    raise ConfigError('%s is milliseconds, null, or a list of four' % what)


class Config:
    """What a test or the command line may set; README.md has the table."""

    DEFAULTS = {
        'seed': 1, 'think_ms': 0, 'ready_ms': 0, 'turn_seconds': 20, 'auto_limit': 3,
        'base_silver': 100, 'base_score': 1, 'partner_open': False, 'bomb_chance': 0.3,
        'pair_lead_chance': 0.5, 'max_doublings': settlement.MAX_DOUBLINGS,
        'refuse_code': REFUSED, 'bot_look': 'allow', 'clients': None, 'dealer': None,
        'first_round': 1, 'version': [12, 0],
    }

    def __init__(self, fields=None):
        for k, v in self.DEFAULTS.items():
            setattr(self, k, v)
        self.think_ms = [0] * 4
        self.ready_ms = [0] * 4
        self.update(fields or {})

    def update(self, fields):
        unknown = set(fields) - set(self.DEFAULTS)
        if unknown:
            raise ConfigError('unknown game settings: %s' % ', '.join(sorted(unknown)))
        for k, v in fields.items():
            if k in ('think_ms', 'ready_ms'):
                v = _per_chair(v, k)
            elif k in ('bomb_chance', 'pair_lead_chance'):
                if not isinstance(v, (int, float)) or not 0 <= v <= 1:
                    raise ConfigError('%s lies in 0..1' % k)
            elif k == 'partner_open':
                v = bool(v)
            elif k == 'bot_look':
                if v not in ('allow', 'refuse', 'ignore'):
                    raise ConfigError('bot_look is allow, refuse or ignore')
            elif k == 'clients':
                if v is not None and not (isinstance(v, list) and all(c in (0, 1, 2, 3) for c in v)):
                    raise ConfigError('clients is a list of chairs 0..3')
            elif k == 'dealer':
                if v is not None and v not in (0, 1, 2, 3):
                    raise ConfigError('dealer is a chair 0..3')
            elif k == 'version':
                if not (isinstance(v, list) and len(v) == 2 and all(isinstance(x, int) for x in v)):
                    raise ConfigError('version is [verdict code, value]')
            elif not isinstance(v, int) or isinstance(v, bool):
                raise ConfigError('%s must be an integer' % k)
            setattr(self, k, v)

    def to_json(self):
        return {k: getattr(self, k) for k in self.DEFAULTS}


class Member:
    """An entered connection: a seated client or a watcher."""

    def __init__(self, conn, person, chair, watcher):
        self.conn = conn
        self.person = person
        self.user = person.get('user_id', 0)
        self.chair = chair
        self.watcher = watcher

    def to_json(self, io):
        return {'conn': io.name(self.conn), 'user': self.user, 'chair': self.chair,
                'watcher': self.watcher}


class Refused(Exception):
    """A request the table does not take; the text goes to the log."""


class Table:
    def __init__(self, roster=None, config=None, io=None, clock=None, on_change=None):
        self.roster = roster if isinstance(roster, Roster) else Roster(roster)
        self.config = config if isinstance(config, Config) else Config(config)
        self.io = io
        self.clock = clock
        self.on_change = on_change or (lambda: None)
        self.rng = random.Random(self.config.seed)
        self.members = {}                # conn -> Member
        self.seats = [None] * 4          # chair -> the conn of its client
        self.phase = IDLE
        self.started = 0                 # games dealt
        self.games = 0                   # games finished (settled)
        self.round = self.config.first_round - 1
        self.ready = {}                  # chair -> the enter request echoed as its readiness
        self.next_deal = None
        self.next_dealer = self.config.dealer
        self.dealer = self.first = -1
        self.turned = -1
        self.hands = [[] for _ in range(4)]
        self.dealt = [[] for _ in range(4)]
        self.turn = -1
        self.must_lead = False
        self.last = None                 # (chair, type, ids) of the play that lies on the table
        self.owner = None                # the chair whose play is to beat; None while leading
        self.passes = 0
        self.finished = []
        self.doublings = 0
        self.awaiting = set()            # seated clients whose deal is not finished yet
        self.timed = False
        self.turn_serial = 0
        self.turn_started = 0.0
        self.timers = [None] * 4         # a bot's pending move or readiness
        self.result = None
        self.log = []
        self.errors = []
        self.began = clock.now() if clock else 0.0
        self._arm_bots_ready()

    # --- who is who -----------------------------------------------------------

    def is_client(self, chair):
        if self.roster.player(chair) is None:
            return False
        if self.config.clients is not None:
            return chair in self.config.clients
        return not self.roster.is_bot(chair)

    def is_bot(self, chair):
        return self.roster.player(chair) is not None and not self.is_client(chair)

    def running(self):
        return self.phase in (DEALING, PLAYING)

    def note(self, kind, **fields):
        entry = {'kind': kind, 't': round(self.clock.now() - self.began, 3) if self.clock else 0}
        entry.update(fields)
        self.log.append(entry)
        self.on_change()
        return entry

    def error(self, text, **fields):
        self.errors.append(text)
        self.note('error', text=text, **fields)

    def push_all(self, msg_id, body, but=None):
        for conn in list(self.members):
            if conn is not but:
                self.io.push(conn, msg_id, body)

    # --- requests -------------------------------------------------------------

    HANDLERS = {
        R.CHECK_VERSION: 'on_version', R.ENTER_GAME: 'on_enter', R.START: 'on_start',
        R.PLAY_CARDS: 'on_play', R.PASS: 'on_pass', R.ALLOW_LOOK: 'on_allow_look',
        R.ASK_LOOK: 'on_ask_look', R.LEAVE_TABLE: 'on_leave', R.GAME_RUNNING: 'on_running',
        R.GET_TABLE: 'on_get_table', R.PASS_TIMED_OUT: 'on_timed_out',
        R.PLAY_TIMED_OUT: 'on_timed_out', R.CALL_PLAYER: 'on_call', R.CHAT: 'on_chat',
        R.DEAL_FINISHED: 'on_deal_finished',
    }

    def handle(self, conn, msg_id, body, reply):
        """One request; reply(code, body) answers it (a no-op when the client
        wants no reply)."""
        name = self.HANDLERS.get(msg_id)
        if name is None:
            self.note('unknown', id=msg_id, conn=self.io.name(conn), body=body.hex())
            reply(R.OK, b'')
            return
        try:
            getattr(self, name)(conn, msg_id, body, reply)
        except Refused as e:
            self.note('refused', id=msg_id, conn=self.io.name(conn), reason=str(e))
            reply(self.config.refuse_code, b'')      # only a waiting request gets it
        except Exception as e:                       # the server's own fault: loud, not fatal
            self.error('request %d failed in the server: %r' % (msg_id, e), conn=self.io.name(conn))
            reply(self.config.refuse_code, b'')
        self.on_change()

    def _member(self, conn, msg_id, body, seated=None):
        """The caller's member, checked against the request's size and head
        (the start request has no head: its enter record is checked instead)."""
        m = self.members.get(conn)
        if m is None:
            raise Refused('the connection has not entered the table')
        if len(body) != R.SIZES[msg_id]:
            self.error('request %d of %d bytes (want %d)' % (msg_id, len(body), R.SIZES[msg_id]),
                       conn=self.io.name(conn))
            raise Refused('a body of %d bytes' % len(body))
        if seated is True and m.watcher:
            raise Refused('a watcher sent a player\'s request')
        if seated is False and not m.watcher:
            raise Refused('a player sent a watcher\'s request')
        if msg_id == R.START:
            req = R.parse_enter(body)
            head = R.Head(req['user'], req['room'], req['table'], req['chair'])
        else:
            head = R.Head.parse(body)
        want = (m.user, self.roster.room_id, self.roster.table)
        if (head.user, head.room, head.table) != want:
            self.error('request %d head %r, want user, room, table %r'
                       % (msg_id, head.to_json(), want), conn=self.io.name(conn))
            raise Refused('a head for another user or table')
        return m, head

    def _own_chair(self, m, head, msg_id):
        if head.chair != m.chair:
            self.error('request %d names chair %d, the sender sits in %d'
                       % (msg_id, head.chair, m.chair), conn=self.io.name(m.conn))
            raise Refused('another chair')

    def on_version(self, conn, msg_id, body, reply):
        code, value = self.config.version
        reply(R.OK, R.Ints(7).set(0, code, value).bytes())

    def on_enter(self, conn, msg_id, body, reply):
        name = self.io.name(conn)
        if len(body) != R.SIZES[msg_id]:
            self.error('enter request of %d bytes' % len(body), conn=name)
            reply(R.ENTER_FAILED, b'')
            return
        req = R.parse_enter(body)
        person, listed_watcher = self.roster.find(req['user'])
        why = None
        if person is None or not req['user']:
            why = 'user %d is not at this table' % req['user']
        elif req['watcher'] != listed_watcher:
            why = 'user %d enters as a %s' % (req['user'], 'watcher' if req['watcher'] else 'player')
        elif (req['room'], req['table']) != (self.roster.room_id, self.roster.table):
            why = 'room %d table %d' % (req['room'], req['table'])
        elif req['chair'] != person.get('chair'):
            why = 'chair %d, the roster says %r' % (req['chair'], person.get('chair'))
        elif not listed_watcher and not self.is_client(req['chair']):
            why = 'chair %d is a bot\'s' % req['chair']
        if why:
            self.error('enter refused: ' + why, conn=name)
            reply(R.ENTER_FAILED, b'')
            return
        chair = req['chair']
        if listed_watcher and self.started == 0:
            self.note('enter', conn=name, user=req['user'], chair=chair, watcher=True,
                      code=R.WATCHER_TOO_EARLY)
            reply(R.WATCHER_TOO_EARLY, b'')
            return
        if not listed_watcher:
            old = self.seats[chair]
            if old is not None and old is not conn:
                self.members.pop(old, None)
                self.note('replaced', chair=chair, conn=self.io.name(old))
            self.seats[chair] = conn
        m = Member(conn, person, chair, listed_watcher)
        self.members[conn] = m
        snapshot = self.snapshot_for(m) if self.running() else b''
        self.note('enter', conn=name, user=m.user, chair=chair, watcher=m.watcher, code=R.OK,
                  running=self.running())
        reply(R.OK, snapshot)
        if not m.watcher and self.phase == DEALING and chair in self.awaiting:
            self.awaiting.discard(chair)       # it rebuilds the game; it deals nothing
            self._maybe_time_turns()
        if self.phase == IDLE:
            # a newcomer learns who is ready already
            for c, ready_body in sorted(self.ready.items()):
                if m.watcher or c != chair:
                    self.io.push(conn, R.PLAYER_READY, R.player_ready(ready_body))

    def on_start(self, conn, msg_id, body, reply):
        m, head = self._member(conn, msg_id, body, seated=True)
        self._own_chair(m, head, msg_id)
        if self.phase != IDLE:
            raise Refused('a start while a game runs')
        self.note('start', chair=m.chair)
        self._set_ready(m.chair, body, but=conn)

    def _set_ready(self, chair, body, but=None):
        if chair in self.ready:
            return
        self.ready[chair] = bytes(body)
        self.push_all(R.PLAYER_READY, R.player_ready(body), but=but)
        if len(self.ready) == 4 and self.phase == IDLE:
            self.deal()

    def on_play(self, conn, msg_id, body, reply):
        m, head = self._member(conn, msg_id, body, seated=True)
        self._own_chair(m, head, msg_id)
        _, slots, kind, must_lead = R.parse_play(body)
        ids = [c for c in slots if c != -1]
        self._check_turn(m.chair)
        self._check_play(m.chair, ids, kind)
        self.note('play', chair=m.chair, ids=ids, type=kind, must_lead_sent=must_lead,
                  must_lead=self.must_lead, slots=slots)
        self.apply_play(m.chair, ids, kind, reply)

    def on_pass(self, conn, msg_id, body, reply):
        m, head = self._member(conn, msg_id, body, seated=True)
        self._own_chair(m, head, msg_id)
        self._check_turn(m.chair)
        if self.must_lead:
            raise Refused('chair %d must lead' % m.chair)
        self.note('pass', chair=m.chair)
        self.apply_pass(m.chair, reply)

    def _check_turn(self, chair):
        if not self.running():
            raise Refused('no game runs')
        if chair != self.turn:
            raise Refused('chair %d plays out of turn (chair %d is to play)' % (chair, self.turn))

    def _check_play(self, chair, ids, kind):
        hand = self.hands[chair]
        if not ids:
            raise Refused('an empty play')
        if len(set(ids)) != len(ids) or not all(c in hand for c in ids):
            raise Refused('cards %r are not all in the hand of chair %d' % (ids, chair))
        real = rules.hand_type(ids)
        if real == 0:
            raise Refused('cards %r are no hand' % (ids,))
        if kind != real:
            raise Refused('cards %r are a %s, the request says type %d'
                          % (ids, rules.TYPE_NAMES[real], kind))
        if not self.must_lead and rules.compare(real, ids, self.last[1], self.last[2]) != 1:
            raise Refused('cards %r do not beat %r' % (ids, self.last[2]))

    def on_timed_out(self, conn, msg_id, body, reply):
        m, head = self._member(conn, msg_id, body, seated=True)
        target = head.chair
        if not self.running() or not self.timed:
            raise Refused('no timed turn runs')
        if target != self.turn:
            raise Refused('chair %d is not to play' % target)
        late = self.clock.now() - self.turn_started
        if late < self.config.turn_seconds:
            raise Refused('chair %d still has %.1f s' % (target, self.config.turn_seconds - late))
        self.note('timed_out', chair=target, by=m.chair, id=msg_id, must_lead=self.must_lead)
        self.play_for(target)

    def play_for(self, chair):
        """The server's move for an absent chair: its lowest card when it must
        lead, else a pass."""
        if self.must_lead:
            ids = rules.lowest_single(self.hands[chair])
            self.apply_play(chair, ids, rules.hand_type(ids))
        else:
            self.apply_pass(chair)

    def on_deal_finished(self, conn, msg_id, body, reply):
        m, head = self._member(conn, msg_id, body, seated=True)
        self._own_chair(m, head, msg_id)
        self.note('deal_finished', chair=m.chair, name=R.read_text(body[16:48]))
        if self.phase == DEALING and m.chair in self.awaiting:
            self.awaiting.discard(m.chair)
            self._maybe_time_turns()

    def on_running(self, conn, msg_id, body, reply):
        self._member(conn, msg_id, body)
        reply(R.OK, R.one_int(1 if self.running() else 0))

    def on_get_table(self, conn, msg_id, body, reply):
        m, head = self._member(conn, msg_id, body)
        look_on = R.ints(body, 5)[4]
        self.note('get_table', chair=m.chair, watcher=m.watcher, look_on=look_on)
        reply(R.OK, self.snapshot_for(m, look_on=bool(look_on)))

    def on_leave(self, conn, msg_id, body, reply):
        m, head = self._member(conn, msg_id, body)
        look_on, kind, chair, user = R.ints(body, 8)[4:8]
        self.note('leave', by=m.chair, watcher=m.watcher, look_on=look_on, leave_kind=kind,
                  chair=chair, user=user)
        if kind != 1:
            return                     # a report about someone else: recorded only
        if m.watcher:
            self.members.pop(conn, None)
            self.push_all(R.LOOKON_LEFT, R.lookon_left(m.user))
            return
        if not self.running():
            self._unseat(m)
            return
        self.members.pop(conn, None)
        self.seats[m.chair] = None
        # a seated player leaving a running game forfeits it: the others are
        # told and the table waits for a new game
        silver, score = settlement.penalty(self.config.base_silver, self.config.base_score,
                                           m.person.get('silver', 0), self.doublings,
                                           self.config.max_doublings)
        m.person['silver'] = m.person.get('silver', 0) + silver
        m.person['score'] = m.person.get('score', 0) + score
        self.push_all(R.PLAYER_QUIT, R.player_quit(m.chair, 0, silver, score))
        self.note('abandoned', chair=m.chair, silver=silver, score=score)
        self._to_idle()

    def _unseat(self, m):
        self.members.pop(m.conn, None)
        if self.seats[m.chair] is m.conn:
            self.seats[m.chair] = None
        if self.phase == IDLE:
            self.ready.pop(m.chair, None)
        if self.phase == DEALING and m.chair in self.awaiting:
            self.awaiting.discard(m.chair)
            self._maybe_time_turns()

    def on_ask_look(self, conn, msg_id, body, reply):
        m, head = self._member(conn, msg_id, body, seated=False)
        self._own_chair(m, head, msg_id)
        self.note('ask_look', watcher=m.user, chair=m.chair)
        target = self.seats[m.chair]
        if target is not None:
            self.io.push(target, R.ASK_LOOK, R.one_int(m.user))
        elif self.is_bot(m.chair) and self.config.bot_look != 'ignore':
            self._answer_look(m.chair, m.user, self.config.bot_look == 'allow')

    def on_allow_look(self, conn, msg_id, body, reply):
        m, head = self._member(conn, msg_id, body, seated=True)
        self._own_chair(m, head, msg_id)
        watcher, allowed = R.ints(body, 6)[4:6]
        self.note('allow_look', chair=m.chair, watcher=watcher, allowed=allowed)
        if not self._answer_look(m.chair, watcher, bool(allowed)):
            self.error('look answer for watcher %d, who does not watch chair %d'
                       % (watcher, m.chair))

    def _answer_look(self, chair, watcher, allowed):
        """101031 to the asking watcher of that chair only: the hand when
        allowed, no ids when refused."""
        ids = self.hands[chair] if allowed else []
        body = R.look_answer(self.roster.user(chair), chair, watcher, allowed, ids)
        sent = False
        for w in list(self.members.values()):
            if w.watcher and w.user == watcher and w.chair == chair:
                self.io.push(w.conn, R.LOOK_ANSWER, body)
                sent = True
        return sent

    def on_chat(self, conn, msg_id, body, reply):
        m, head = self._member(conn, msg_id, body)
        self._own_chair(m, head, msg_id)
        self.note('chat', user=m.user, chair=m.chair, watcher=m.watcher,
                  text=R.read_text(body[16:88]), body=body.hex())

    def on_call(self, conn, msg_id, body, reply):
        m, head = self._member(conn, msg_id, body)
        self._own_chair(m, head, msg_id)
        self.note('call', user=m.user, chair=m.chair, watcher=m.watcher,
                  called=R.ints(body, 5)[4], body=body.hex())

    def closed(self, conn):
        m = self.members.get(conn)
        self.note('closed', conn=self.io.name(conn), chair=m.chair if m else None,
                  watcher=m.watcher if m else None)
        if m is None:
            return
        if m.watcher:
            self.members.pop(conn, None)
        else:
            self._unseat(m)

    # --- the game -------------------------------------------------------------

    def deal(self):
        for t in self.timers:
            if t:
                t.cancel()
        self.timers = [None] * 4
        self.round += 1
        self.started += 1
        plan = self.next_deal or {}
        self.next_deal = None
        dealer = plan.get('dealer', self.next_dealer)
        if dealer is None:
            dealer = self.rng.randrange(4)
        hands = [[None] * rules.HAND for _ in range(4)]
        if plan.get('hands'):
            hands = [list(h) for h in plan['hands']]
        else:
            deck = list(range(rules.DECK))
            self.rng.shuffle(deck)
            for k, card in enumerate(deck):
                hands[(dealer - k) % 4][k // 4] = card
        self.dealer = dealer
        self.turned = hands[settlement.partner(dealer)][13]     # pile slot 54 goes there
        self.first = plan.get('first', settlement.partner(dealer))
        self.dealt = [list(h) for h in hands]
        self.hands = [list(h) for h in hands]
        self.phase = DEALING
        self.turn = self.first
        self.must_lead = True
        self.last = None
        self.owner = None
        self.passes = 0
        self.finished = []
        self.doublings = 0
        self.timed = False
        self.ready = {}
        self.result = None
        self.awaiting = {c for c in range(4) if self.seats[c] is not None}
        self.note('deal', round=self.round, dealer=dealer, first=self.first, turned=self.turned,
                  hands=self.dealt)
        for m in list(self.members.values()):
            self.io.push(m.conn, R.GAME_START, self.game_start_for(m))
        self._maybe_time_turns()

    def game_start_for(self, m):
        c = self.config
        nothing = [0] * rules.HAND
        own = nothing if m.watcher else self.dealt[m.chair]
        partner = self.dealt[settlement.partner(m.chair)] if c.partner_open and not m.watcher else nothing
        return R.game_start(c.base_silver, c.base_score, self.round, self.dealer, self.first, SPLIT,
                            self.turned, 1, own, c.partner_open, partner, c.turn_seconds,
                            c.auto_limit)

    def _maybe_time_turns(self):
        if self.phase == DEALING and not self.awaiting:
            self.phase = PLAYING
            self.timed = True
            self.note('timing')
            self._start_turn()

    def _start_turn(self):
        self.turn_serial += 1
        self.turn_started = self.clock.now()
        for chair, t in enumerate(self.timers):
            if t:
                t.cancel()
                self.timers[chair] = None
        if self.timed and self.is_bot(self.turn):
            think = self.config.think_ms[self.turn]
            if think is not None:
                chair, serial = self.turn, self.turn_serial
                self.timers[chair] = self.clock.later(think / 1000,
                                                      lambda: self._bot_move(chair, serial))

    def _bot_move(self, chair, serial):
        self.timers[chair] = None
        if serial != self.turn_serial or chair != self.turn or not self.running():
            return
        self.bot_play(chair)

    def bot_play(self, chair):
        """What a bot plays now: it leads its lowest single or pair, follows
        with the lowest play of the same kind that beats, sometimes bombs,
        else passes."""
        hand = self.hands[chair]
        if self.must_lead:
            ids = rules.lowest_lead(hand, pair=self.rng.random() < self.config.pair_lead_chance)
        else:
            kind, last = self.last[1], self.last[2]
            ids = rules.lowest_beating(hand, kind, last)
            if ids is None and self.rng.random() < self.config.bomb_chance:
                ids = rules.lowest_beating(hand, kind, last, bombs=True)
        if ids:
            self.note('play', chair=chair, ids=ids, type=rules.hand_type(ids), bot=True)
            self.apply_play(chair, ids, rules.hand_type(ids))
        else:
            self.note('pass', chair=chair, bot=True)
            self.apply_pass(chair)

    def next_active(self, chair):
        for i in range(1, 5):
            c = (chair + i) % 4
            if c not in self.finished:
                return c
        return chair

    def apply_play(self, chair, ids, kind, reply=None):
        """A play that was checked: the hand, the finishing order, the next
        turn; the reply (when a client played) goes before the notifications."""
        leading = self.must_lead
        hand = self.hands[chair]
        for c in ids:
            hand.remove(c)
        if settlement.doubles(kind, ids):
            self.doublings += 1
        self.last = (chair, kind, list(ids))
        self.owner = chair
        self.passes = 0
        out = not hand
        if out:
            self.finished.append(chair)
        over = settlement.is_over(self.finished)
        nxt = self.next_active(chair)
        self.turn, self.must_lead = nxt, False
        if reply:
            reply(R.OK, R.Ints(4).set(0, nxt, 0).bytes())
        self.push_all(R.CARDS_PLAYED, R.cards_played(chair, ids, kind, leading, nxt, False, len(hand)))
        mate = settlement.partner(chair)
        if out and mate not in self.finished and self.seats[chair] is not None:
            self.io.push(self.seats[chair], R.PARTNER_CARDS, R.partner_cards(mate, self.hands[mate]))
        if over:
            self.game_over()
        else:
            self._start_turn()

    def apply_pass(self, chair, reply=None):
        self.passes += 1
        others = [c for c in range(4) if c not in self.finished and c != self.owner]
        if self.passes >= len(others):
            owner = self.owner
            if owner not in self.finished:
                nxt = owner
            elif settlement.partner(owner) not in self.finished:
                nxt = settlement.partner(owner)     # the lead passes to the partner of one out
            else:
                nxt = self.next_active(owner)
            self.turn, self.must_lead = nxt, True
            self.owner, self.passes = None, 0
        else:
            self.turn, self.must_lead = self.next_active(chair), False
        if reply:
            reply(R.OK, R.Ints(4).set(0, self.turn, 1 if self.must_lead else 0).bytes())
        self.push_all(R.PASSED, R.passed(chair, self.turn, self.must_lead))
        self._start_turn()

    def game_over(self):
        c = self.config
        players = [self.roster.player(ch) or {} for ch in range(4)]
        res = settlement.settle(self.finished, [p.get('silver', 0) for p in players],
                                c.base_silver, c.base_score, self.doublings, c.max_doublings)
        levels = []
        for ch, p in enumerate(players):
            if p:
                p['silver'] = p.get('silver', 0) + res.silver[ch]
                p['score'] = p.get('score', 0) + res.score[ch]
                p['level'] = settlement.level_text(p['score'], self.roster.levels, p.get('level', ''))
            levels.append(p.get('level', ''))
        body = R.game_over(res.shown, [self.hands[ch] for ch in res.shown], res.doublings, res.kind,
                           res.silver, res.score, levels)
        self.push_all(R.GAME_OVER, body)
        self.result = res
        self.games += 1
        self.next_dealer = res.winners[0] if c.dealer is None else c.dealer
        self.note('game_over', finished=list(self.finished), result=res.to_json())
        self._to_idle()

    def _to_idle(self):
        self.phase = IDLE
        self.timed = False
        self.turn_serial += 1
        self.ready = {}
        self._arm_bots_ready()

    def _arm_bots_ready(self):
        for chair in range(4):
            if self.timers[chair]:
                self.timers[chair].cancel()
                self.timers[chair] = None
            delay = self.config.ready_ms[chair]
            if self.clock and self.is_bot(chair) and delay is not None:
                self.timers[chair] = self.clock.later(delay / 1000, lambda ch=chair: self._bot_ready(ch))

    def _bot_ready(self, chair):
        self.timers[chair] = None
        if self.phase == IDLE and chair not in self.ready:
            self.note('start', chair=chair, bot=True)
            self._set_ready(chair, self.roster.enter_request(chair))

    # --- what the table tells ------------------------------------------------

    def snapshot_for(self, m, look_on=False):
        watcher = m.watcher or look_on
        c = self.config
        chair = m.chair if 0 <= m.chair <= 3 else 0
        own = [] if watcher else self.hands[chair]
        mate = settlement.partner(chair)
        partner = self.hands[mate] if not watcher and (c.partner_open or not own) else []
        return R.snapshot(self.round, self.dealer, self.first, c.base_silver, c.base_score,
                          self.last, self.turn, self.must_lead, c.turn_seconds, c.auto_limit,
                          c.partner_open, own, partner, [len(h) for h in self.hands])

    # --- what a test may do ---------------------------------------------------

    def configure(self, fields):
        fields = dict(fields)
        if 'roster' in fields:
            self.roster = Roster(fields.pop('roster'))
        self.config.update(fields)
        if 'seed' in fields:
            self.rng = random.Random(self.config.seed)
        if 'dealer' in fields:
            self.next_dealer = self.config.dealer
        if 'ready_ms' in fields or 'clients' in fields:
            if self.phase == IDLE:
                self._arm_bots_ready()
        self.on_change()

    def plan_deal(self, plan):
        """The next deal: hands (four lists of 27 distinct ids that make the
        deck), dealer, first."""
        plan = dict(plan)
        unknown = set(plan) - {'hands', 'dealer', 'first'}
        if unknown:
            raise ConfigError('unknown deal fields: %s' % ', '.join(sorted(unknown)))
        for k in ('dealer', 'first'):
            if k in plan and plan[k] not in (0, 1, 2, 3):
                raise ConfigError('%s is a chair 0..3' % k)
        hands = plan.get('hands')
        if hands is not None:
            if (not isinstance(hands, list) or len(hands) != 4
                    or not all(isinstance(h, list) and len(h) == rules.HAND for h in hands)
                    or sorted(c for h in hands for c in h) != list(range(rules.DECK))):
                raise ConfigError('hands are four lists of 27 ids that hold every card once')
        self.next_deal = plan
        self.on_change()

    def make_ready(self, chairs):
        if self.phase != IDLE:
            raise ConfigError('a game runs')
        for chair in chairs:
            if not self.is_bot(chair):
                raise ConfigError('chair %r is no bot' % (chair,))
        for chair in chairs:
            self._bot_ready(chair)

    def act(self, chair, cards=None, pass_=False):
        """A bot's move now, chosen by the test (or by the bot when neither
        cards nor pass is given); checked as a client's play is."""
        if not self.is_bot(chair):
            raise ConfigError('chair %r is no bot' % (chair,))
        try:
            self._check_turn(chair)
            if pass_:
                if self.must_lead:
                    raise Refused('chair %d must lead' % chair)
                self.note('pass', chair=chair, bot=True, scripted=True)
                self.apply_pass(chair)
            elif cards is not None:
                kind = rules.hand_type(cards)
                self._check_play(chair, list(cards), kind)
                self.note('play', chair=chair, ids=list(cards), type=kind, bot=True, scripted=True)
                self.apply_play(chair, list(cards), kind)
            else:
                self.bot_play(chair)
        except Refused as e:
            raise ConfigError(str(e))

    def hint(self, chair):
        """What a player of the chair might play now, as a bot would without
        its whims (no pair leads, no bombs): the ids, or None to pass. Only
        while it is the chair's turn; nothing is played."""
        if not self.running() or chair != self.turn or not 0 <= chair < 4:
            raise ConfigError('it is not the turn of chair %r' % (chair,))
        hand = self.hands[chair]
        if self.must_lead:
            return rules.lowest_lead(hand)
        return rules.lowest_beating(hand, self.last[1], self.last[2])

    def state(self, since=0):
        return {
            'phase': self.phase, 'round': self.round, 'started': self.started, 'games': self.games,
            'dealer': self.dealer, 'first': self.first, 'turned': self.turned, 'turn': self.turn,
            'must_lead': self.must_lead, 'timed': self.timed,
            'last': None if self.last is None else
            {'chair': self.last[0], 'type': self.last[1], 'ids': self.last[2]},
            'hands': self.hands, 'counts': [len(h) for h in self.hands],
            'finished': self.finished, 'doublings': self.doublings,
            'ready': sorted(self.ready), 'awaiting': sorted(self.awaiting),
            'chairs': [{'chair': c, 'user': self.roster.user(c), 'bot': self.is_bot(c),
                        'client': self.is_client(c),
                        'conn': None if self.seats[c] is None else self.io.name(self.seats[c])}
                       for c in range(4)],
            'members': [m.to_json(self.io) for m in self.members.values()],
            'result': None if self.result is None else self.result.to_json(),
            'config': self.config.to_json(), 'roster': self.roster.to_json(),
            'errors': list(self.errors), 'log': self.log[since:], 'log_size': len(self.log),
        }
