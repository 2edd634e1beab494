"""The test lobby's brains. The Windows program (tests/peers/lobby/Roomdeck.exe)
owns the "RoomdeckFrame" window, starts processes and sends and receives the
window messages; everything it sends is prepared here, from the same roster as
the game server's (roster.py), and enciphered here with the lobby key.

A LobbyInstance is made by the control command new_lobby, waits for its
program to connect (agent_hello with its name), and then reacts to what the
program reports:

  WM_APP+4357 (gamewnd)   the table data (type 1) to the frame that sent it
  WM_APP+4360 (showuser)  that user's PlayerInfo (type 7) to the message's wParam
  WM_APP+4364 (getsign)   the sign answer (type 14) to the message's wParam,
                          with the request's token echoed
  WM_COPYDATA 2 and 5     kept as exit_notice events with their fields

README.md ("Test lobby") lists the settings that change each answer.
"""

import asyncio
import copy
import struct

from . import records, roster as rosterlib
from .agents import wait_events
from .server import ScriptError, _hex

WM_APP = 0x8000
LOBBYDATA_TABLE = 1
LOBBYDATA_LOOKON_JOIN = 4
LOBBYDATA_PLAYER_LEFT = 6
LOBBYDATA_USER_INFO = 7
LOBBYDATA_SIGN = 14
GAMEDATA_EXIT = 2
GAMEDATA_EXIT_DROPPED = 5

SIGN_SIZE = 280
SIGN_TEXT = 256
EXIT_NOTICE_SIZE = 188
EXIT_FIELDS = ['window', 'user', 'table', 'chair', 'too_old', 'lookon', 'lost',
               'game_id', 'update_version']

# The launch line's twelve fields, in order.
LAUNCH_FIELDS = ['game_id', 'address', 'room', 'lobby_window', 'lobby_value', 'user',
                 'table', 'chair', 'lookon', 'relaunched', 'title', 'port']

MODES = ('padded', 'unpadded', 'short', 'wrongkey', 'plain')

DEFAULT_CONFIG = {
    # how long the program keeps a WM_APP+4357 before it answers it
    'gamewnd_delay_ms': 0,
    'table': {'send': True, 'delay_ms': 0, 'mode': 'padded'},
    'userinfo': {'send': True, 'delay_ms': 0, 'mode': 'padded'},
    'sign': {'send': True, 'delay_ms': 0, 'mode': 'padded'},
}
ANSWER_KEYS = {'send', 'delay_ms', 'mode', 'cut', 'patch', 'extra', 'length', 'key',
               'watchers', 'players', 'user', 'token', 'text', 'text_hex', 'to'}


def _int(value, what):
    if not isinstance(value, int) or isinstance(value, bool):
        raise ScriptError('%s must be an integer, not %r' % (what, value))
    return value


def _i32(value):
    """A 32-bit value (a window handle's) as a signed int32."""
    value &= 0xFFFFFFFF
    return value - (1 << 32) if value & 0x80000000 else value


def check_answer(fields, what):
    if not isinstance(fields, dict):
        raise ScriptError('%s is an object' % what)
    unknown = set(fields) - ANSWER_KEYS
    if unknown:
        raise ScriptError('unknown %s settings: %s' % (what, ', '.join(sorted(unknown))))
    if 'mode' in fields and fields['mode'] not in MODES:
        raise ScriptError('%s mode is one of %s' % (what, ', '.join(MODES)))
    for k in ('delay_ms', 'cut', 'length', 'watchers', 'players', 'user', 'token'):
        if k in fields and fields[k] is not None:
            _int(fields[k], '%s %s' % (what, k))


def shape_payload(plain, opts):
    """The payload after a test's changes: patch ([[offset, hex]], growing
    the payload with zeros where it runs past the end), then extra bytes
    appended, then length (cut or zero-filled to that many bytes)."""
    out = bytearray(plain)
    for k, name in (('players', 8), ('watchers', 12)):
        if opts.get(k) is not None:
            if len(out) < rosterlib.PLAYERS_AT:
                raise ScriptError('%s needs the table block' % k)
            struct.pack_into('<i', out, rosterlib.ROOM_INFO_SIZE + name, opts[k])
    for item in opts.get('patch') or []:
        try:
            offset, raw = int(item[0]), _hex(item[1], 'patch')
        except (TypeError, IndexError, ValueError):
            raise ScriptError('patch items are [offset, hex]: %r' % (item,))
        if offset < 0:
            raise ScriptError('patch offset %d' % offset)
        if offset + len(raw) > len(out):
            out += bytes(offset + len(raw) - len(out))
        out[offset:offset + len(raw)] = raw
    out += _hex(opts.get('extra'), 'extra')
    if opts.get('length') is not None:
        n = max(0, opts['length'])
        out = out[:n] + bytes(max(0, n - len(out)))
    return bytes(out)


def wrong_key(key):
    return bytes(b ^ 0xA5 for b in key)


def wire_payload(key, plain, mode='padded', cut=None):
    """The bytes that WM_COPYDATA carries (cbData is their length):
    padded    AES-128-ECB of the payload zero-filled to whole blocks
    unpadded  the same cut to the payload's own length (its last partial
              block then deciphers to noise: what the receiver reads of it is
              its own business)
    short     the same cut one byte shorter than the payload
    wrongkey  padded, under another key
    plain     the payload itself, not enciphered
    cut       finally, at most this many bytes"""
    if mode not in MODES:
        raise ScriptError('mode is one of %s' % ', '.join(MODES))
    if mode == 'plain':
        out = bytes(plain)
    else:
        out = rosterlib.encipher(wrong_key(key) if mode == 'wrongkey' else key, plain)
        if mode == 'unpadded':
            out = out[:len(plain)]
        elif mode == 'short':
            out = out[:max(0, len(plain) - 1)]
    if cut is not None:
        out = out[:max(0, cut)]
    return out


def sign_answer(user, text, token):
    """The lobby's sign answer (280 bytes): user id, the sign text in 256
    bytes (a text that fills them has no terminator), the request's token."""
    out = bytearray(SIGN_SIZE)
    struct.pack_into('<i', out, 0, user)
    try:
        out[8:8 + SIGN_TEXT] = records.text_field(text, SIGN_TEXT, 'sign')
    except records.RecordError as e:
        raise ScriptError(str(e))
    struct.pack_into('<I', out, 268, token & 0xFFFFFFFF)
    return bytes(out)


def parse_exit_notice(raw):
    """The fields of an exit notice, as far as the payload holds them."""
    out = {}
    for i, name in enumerate(EXIT_FIELDS):
        if len(raw) >= 4 * i + 4:
            out[name] = struct.unpack_from('<i', raw, 4 * i)[0]
    out['rest_zero'] = not any(raw[36:EXIT_NOTICE_SIZE])
    return out


def parse_launch_line(raw):
    """A command line as the client reads it: one leading quote and the last
    character dropped when it begins with a quote, then split at '|'."""
    text = bytes(raw)
    quoted = text.startswith(b'"')
    if quoted:
        text = text[1:-1]
    parts = text.split(b'|')
    out = {'quoted': quoted, 'count': len(parts),
           'parts': [p.decode('gbk', 'replace') for p in parts]}
    for name, part in zip(LAUNCH_FIELDS, parts):
        if name in ('address', 'title'):
            out[name] = part.decode('gbk', 'replace')
        else:
            try:
                out[name] = int(part)
            except ValueError:
                out[name] = None
    return out


def launch_line(values, form='quoted', count=12):
    """The command line of a launch: the fields in order, separated by '|',
    as GBK bytes; form quoted (the lobby's own), bare (no quotes) or
    lone_quote (one double quote and nothing else)."""
    if form == 'lone_quote':
        return b'"'
    parts = []
    for name in LAUNCH_FIELDS[:max(0, count)]:
        v = values[name]
        parts.append(v.encode('gbk') if isinstance(v, str) else str(v).encode())
    body = b'|'.join(parts)
    if form == 'bare':
        return body
    if form != 'quoted':
        raise ScriptError('form is quoted, bare or lone_quote')
    return b'"' + body + b'"'


def merge_config(config, fields):
    out = copy.deepcopy(config)
    for k, v in fields.items():
        if k in ('table', 'userinfo', 'sign'):
            check_answer(v, k)
            out[k].update(v)
        elif k == 'gamewnd_delay_ms':
            out[k] = max(0, _int(v, k))
        else:
            raise ScriptError('unknown lobby setting %r' % (k,))
    return out


class LobbyInstance:
    def __init__(self, hub, name, key, server=None, roster=None, client='',
                 address='127.0.0.1', port=None, config=None):
        if len(key) != 16:
            raise ScriptError('the lobby key is 16 bytes')
        self.hub = hub
        self.name = name
        self.key = key
        self.server = server
        self._roster = None if server is not None else rosterlib.Roster(roster)
        self.client = client or ''
        self.address = address
        self.port = port
        self.config = merge_config(DEFAULT_CONFIG, config or {})
        self.agent = None
        self.frames = []          # every frame that said it exists, newest last
        self.launched = None      # the values of the last launch
        self.tasks = set()
        self.notes = []           # what the hub itself did, before a program connected

    # --- what it knows -------------------------------------------------------

    @property
    def roster(self):
        return self.server.table.roster if self.server is not None else self._roster

    @property
    def hwnd(self):
        return self.agent.hwnd if self.agent else 0

    def default_user(self):
        r = self.roster
        for chair in range(4):
            p = r.player(chair)
            if p and p.get('user_id') and not p.get('bot'):
                return p['user_id']
        if r.watchers:
            return r.watchers[0].get('user_id', 0)
        return r.user(0)

    def own_user(self):
        return self.launched['user'] if self.launched else self.default_user()

    def to_json(self):
        return {'lobby': self.name, 'connected': bool(self.agent and self.agent.open),
                'pid': self.agent.pid if self.agent else 0, 'hwnd': self.hwnd,
                'frames': self.frames, 'launched': self.launched, 'client': self.client,
                'config': self.config}

    # --- the program's link --------------------------------------------------

    def attach(self, agent):
        if self.agent is not None and self.agent.open:
            raise ScriptError('lobby %s has its program already' % self.name)
        self.agent = agent
        agent.transform = self.transform
        agent.on_event = self.react
        if self.config['gamewnd_delay_ms']:
            self.spawn(self._push_settings())

    async def _push_settings(self):
        await self.agent.call('config', gamewnd_delay_ms=self.config['gamewnd_delay_ms'])

    def require(self):
        if self.agent is None or not self.agent.open:
            raise ScriptError('lobby %s has no program connected' % self.name)
        return self.agent

    def transform(self, msg):
        kind = msg.get('event')
        if kind == 'copydata' and msg.get('type') in (GAMEDATA_EXIT, GAMEDATA_EXIT_DROPPED):
            raw = _hex(msg.get('hex', ''), 'hex')
            msg = dict(msg, event='exit_notice', **parse_exit_notice(raw))
        elif kind == 'gamewnd' and msg.get('line_hex') is not None:
            msg = dict(msg, launch=parse_launch_line(_hex(msg['line_hex'], 'line')))
        return msg

    def react(self, ev):
        kind = ev['kind']
        if kind == 'gamewnd':
            if ev.get('wparam') not in self.frames:
                self.frames.append(ev.get('wparam'))
            if self.config['table']['send']:
                self.spawn(self.answer(LOBBYDATA_TABLE, ev['wparam'], self.config['table'],
                                       self.table_payload, 'gamewnd'))
        elif kind == 'showuser' and self.config['userinfo']['send']:
            user = ev.get('lparam', 0)
            opts = self.config['userinfo']
            self.spawn(self.answer(LOBBYDATA_USER_INFO, ev['wparam'], opts,
                                   lambda o: self.user_payload(user, o), 'showuser'))
        elif kind == 'getsign' and self.config['sign']['send']:
            token = ev.get('lparam', 0) & 0xFFFFFFFF
            opts = self.config['sign']
            self.spawn(self.answer(LOBBYDATA_SIGN, ev['wparam'], opts,
                                   lambda o: self.sign_payload(token, o), 'getsign'))

    def spawn(self, coro):
        t = asyncio.ensure_future(coro)
        self.tasks.add(t)
        t.add_done_callback(self.tasks.discard)

    async def answer(self, dtype, to, opts, build, why):
        opts = dict(opts)
        if opts.get('delay_ms'):
            await asyncio.sleep(opts['delay_ms'] / 1000)
        try:
            plain = build(opts)
            if plain is None:
                self.agent.add_event({'event': 'unanswered', 'why': why, 'type': dtype})
                return
            await self.send(dtype, opts.get('to', to), plain, opts, why)
        except ScriptError as e:
            if self.agent is not None:
                self.agent.add_event({'event': 'answer_failed', 'why': why, 'type': dtype,
                                      'error': str(e)})

    # --- records -------------------------------------------------------------

    def table_payload(self, opts):
        return shape_payload(self.roster.table_data(), opts)

    def user_entry(self, user):
        person, _ = self.roster.find(user)
        return person

    def user_payload(self, user, opts):
        person = self.user_entry(user)
        if person is None:
            return None
        plain = rosterlib.player_info(person)
        if opts.get('user') is not None:
            plain = struct.pack('<i', opts['user']) + plain[4:]
        return shape_payload(plain, opts)

    def sign_payload(self, token, opts):
        user = opts['user'] if opts.get('user') is not None else self.own_user()
        if opts.get('token') is not None:
            token = opts['token']
        if opts.get('text_hex') is not None:
            text = _hex(opts['text_hex'], 'text_hex')
        else:
            text = opts['text'] if opts.get('text') is not None else 'sign%d' % token
        return shape_payload(sign_answer(user, text, token), opts)

    def watcher_payload(self, req):
        if 'watcher' in req:
            person = dict(req['watcher'])
            person.setdefault('watcher', 1)
        else:
            user = _int(req.get('user'), 'user')
            person = self.user_entry(user)
            if person is None:
                raise ScriptError('user %d is not in the roster' % user)
        try:
            return rosterlib.player_info(person)
        except rosterlib.RosterError as e:
            raise ScriptError(str(e))

    def player_left_payload(self, req):
        """Type 6 from the lobby's own values; "window", "user", "table" and
        "chair" replace one of them (the wrong values of a test)."""
        chair = _int(req.get('chair', 0), 'chair')
        user = _int(req.get('user', self.roster.user(chair) if 0 <= chair <= 3 else 0), 'user')
        window = _i32(_int(req.get('window', self.hwnd), 'window'))
        table = _int(req.get('table', self.roster.table), 'table')
        out = bytearray(rosterlib.player_left(window, table, chair))
        struct.pack_into('<i', out, 4, user)
        return bytes(out)

    def payload_for(self, req):
        """A record of a type from the request's fields (or "hex")."""
        dtype = _int(req.get('type'), 'type')
        if 'hex' in req:
            return dtype, _hex(req['hex'], 'hex')
        if dtype == LOBBYDATA_TABLE:
            return dtype, self.roster.table_data()
        if dtype == LOBBYDATA_LOOKON_JOIN:
            return dtype, self.watcher_payload(req)
        if dtype == LOBBYDATA_PLAYER_LEFT:
            return dtype, self.player_left_payload(req)
        if dtype == LOBBYDATA_USER_INFO:
            plain = self.user_payload(_int(req.get('user'), 'user'), {})
            if plain is None:
                raise ScriptError('user %d is not in the roster' % req['user'])
            return dtype, plain
        if dtype == LOBBYDATA_SIGN:
            return dtype, sign_answer(req.get('user', self.own_user()),
                                      req.get('text', ''), _int(req.get('token', 0), 'token'))
        raise ScriptError('no fields known for type %d: give "hex"' % dtype)

    def target(self, to):
        if to is None or to == 'frame':
            if not self.frames:
                raise ScriptError('no frame has said it exists yet')
            return self.frames[-1]
        return _int(to, 'to') & 0xFFFFFFFF

    async def send(self, dtype, to, plain, opts, why='command', timeout_ms=5000):
        """Sends one record: enciphered as opts say, by SendMessageTimeout
        from the program's sending thread; the answer and a "sent" event
        carry the program's result."""
        agent = self.require()
        mode = opts.get('mode', 'padded')
        key = _hex(opts['key'], 'key') if opts.get('key') else self.key
        data = wire_payload(key, plain, mode, opts.get('cut'))
        to = self.target(to)
        reply = await agent.call('send', to=to, type=dtype, hex=data.hex(),
                                 timeout_ms=timeout_ms, wait_ms=timeout_ms + 30000)
        ev = agent.add_event({'event': 'sent', 'type': dtype, 'to': to, 'size': len(data),
                              'mode': mode, 'why': why, 'plain': plain.hex(),
                              'result': reply.get('result'), 'error': reply.get('error'),
                              'ms': reply.get('ms')})
        return ev

    # --- launching -------------------------------------------------------------

    def launch_values(self, req):
        r = self.roster
        user = _int(req.get('user', self.default_user()), 'user')
        person, watcher = r.find(user)
        person = person or {}
        values = {
            'game_id': r.game_id, 'address': self.address, 'room': r.room_id,
            'lobby_window': self.hwnd, 'lobby_value': r.lobby_value, 'user': user,
            'table': r.table, 'chair': person.get('chair', 0), 'lookon': 1 if watcher else 0,
            'relaunched': 0,
            'title': '双扣 - %s %s' % (r.room.get('name', ''), r.room.get('table_name', '')),
            'port': self.port if self.port is not None else
            (self.server.port if self.server is not None else 31124),
        }
        fields = req.get('fields', {})
        if not isinstance(fields, dict) or set(fields) - set(LAUNCH_FIELDS):
            raise ScriptError('fields are some of %s' % ', '.join(LAUNCH_FIELDS))
        values.update(fields)
        return values

    async def launch(self, req):
        agent = self.require()
        values = self.launch_values(req)
        if 'line_hex' in req:
            line = _hex(req['line_hex'], 'line_hex')
        elif 'line' in req:
            line = str(req['line']).encode('gbk')
        else:
            line = launch_line(values, req.get('form', 'quoted'),
                               _int(req.get('count', 12), 'count'))
        exe = req.get('exe', self.client)
        if not exe:
            raise ScriptError('which program? give "exe" here or "client" to new_lobby')
        token = self.hub.new_launch_token()
        before = self.hub.hellos
        reply = await agent.call('launch', exe=exe, line_hex=line.hex(),
                                 show=_int(req.get('show', 1), 'show'), launch_token=token)
        self.hub.note_launch(reply.get('pid'), before)
        self.launched = dict(values, pid=reply.get('pid'), launch_token=token)
        return {'pid': reply.get('pid'), 'launch_token': token, 'exe': exe, 'line_hex': line.hex(),
                'line': line.decode('gbk', 'replace'), 'values': values}

    # --- message boxes ---------------------------------------------------------

    @staticmethod
    def _box_matches(box, text, title):
        if text is not None and text not in box.get('text', ''):
            return False
        if title is not None and title not in box.get('title', ''):
            return False
        return True

    @staticmethod
    def _button(box, button):
        for b in box.get('buttons', []):
            if isinstance(button, int) and b.get('id') == button:
                return b
            if isinstance(button, str) and button in b.get('text', '').replace('&', ''):
                return b
        return None

    async def press(self, req):
        """Waits for a dialog box whose text (or title) holds the given
        texts and clicks its button (an id such as 6 for Yes, or a caption)."""
        agent = self.require()
        text, title, button = req.get('text'), req.get('title'), req.get('button')
        if text is None and title is None:
            raise ScriptError('press a box by its text or its title')
        if not isinstance(button, (int, str)) or isinstance(button, bool):
            raise ScriptError('button is an id or a caption')
        loop = asyncio.get_running_loop()
        deadline = loop.time() + req.get('timeout_ms', 10000) / 1000
        seen = []
        while True:
            boxes = (await agent.call('boxes')).get('boxes', [])
            seen = boxes
            for box in boxes:
                if self._box_matches(box, text, title):
                    b = self._button(box, button)
                    if b is None:
                        raise ScriptError('the box %r has no button %r' % (box.get('text'), button))
                    await agent.call('click', hwnd=box['hwnd'], button=b['id'])
                    agent.add_event({'event': 'pressed', 'box': box, 'button': b})
                    return {'box': box, 'button': b}
            if loop.time() >= deadline:
                raise ScriptError('no box with text %r, title %r within the time; open boxes: %r'
                                  % (text, title, seen))
            await asyncio.sleep(0.1)

    async def wait(self, req):
        """lobby_wait: an event kind ("connected" waits for the program),
        where (fields that must match), count (1), since (an event index)."""
        loop = asyncio.get_running_loop()
        timeout_ms = req.get('timeout_ms', 10000)
        if req.get('event') == 'connected':
            deadline = loop.time() + timeout_ms / 1000
            while self.agent is None or not self.agent.open:
                if loop.time() >= deadline:
                    return {'done': False, 'entries': []}
                await asyncio.sleep(0.05)
            return {'done': True, 'entries': [self.agent.events[0]], 'lobby': self.to_json()}
        agent = self.require() if self.agent is None else self.agent
        done, entries = await wait_events(agent, req.get('event'), req.get('where'),
                                          req.get('count', 1), req.get('since', 0), timeout_ms)
        return {'done': done, 'entries': entries, 'events_size': len(agent.events)}

    def shutdown(self):
        for t in list(self.tasks):
            t.cancel()
        if self.agent is not None:
            self.agent.shutdown()
