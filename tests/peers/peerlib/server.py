"""The message server: accepts the client's connections, greets, reads its
packets, answers its requests and pushes messages, as a script says.

Layers, bottom up: codec and wire (pure byte work), Connection (one TCP
connection: reading, reassembly, checks, sending), Behaviour (what to do with
a decoded message; ScriptedBehaviour answers by the script's reply rules, a
game server will bring its own), ServerInstance (a listening port, its
scripts and its connections). The control channel (control.py) drives them.
"""

import asyncio
import socket
import struct
import time

from . import codec, wire
from .instance import PeerInstance

DEFAULT_GREETING = struct.pack('<i', 17) + b'dorq test server\0'


class ScriptError(Exception):
    pass


def _hex(value, what):
    if value is None:
        return b''
    if isinstance(value, (bytes, bytearray)):
        return bytes(value)
    try:
        return bytes.fromhex(value)
    except (TypeError, ValueError):
        raise ScriptError('%s is not hex: %r' % (what, value))


def _int(fields, name, default):
    v = fields.get(name, default)
    if not isinstance(v, int) or isinstance(v, bool):
        raise ScriptError('%s must be an integer' % name)
    return v


# Options that shape how one message goes out; shared by replies and pushes.
SEND_OPTIONS = ('cipher', 'compress', 'crc', 'max_frame', 'key', 'fragments', 'bad_crc',
                'override', 'chunk', 'chunk_delay_ms', 'repeat')


class Script:
    """What a connection does. Every field has a default, so {} is a server
    that greets and answers every request with code 10 and no body."""

    FIELDS = {'greet', 'greeting', 'greet_delay_ms', 'client_greeting', 'replies', 'pushes',
              'cipher', 'compress', 'crc', 'max_frame', 'key', 'close_after_ms', 'rst_after_ms'}

    def __init__(self, script=None, key=b''):
        script = dict(script or {})
        unknown = set(script) - self.FIELDS
        if unknown:
            raise ScriptError('unknown script fields: %s' % ', '.join(sorted(unknown)))
        self.greet = bool(script.get('greet', True))
        self.greeting = _hex(script['greeting'], 'greeting') if 'greeting' in script else DEFAULT_GREETING
        self.greet_delay_ms = _int(script, 'greet_delay_ms', 0)
        self.client_greeting = bool(script.get('client_greeting', False))
        self.cipher = _int(script, 'cipher', codec.CODEC_AES)
        self.compress = _int(script, 'compress', 0)
        self.crc = bool(script.get('crc', True))
        self.max_frame = _int(script, 'max_frame', codec.MAX_FRAME_LIMIT)
        if not 1 <= self.max_frame <= codec.MAX_FRAME_LIMIT:
            raise ScriptError('max_frame must lie in 1..4000')
        self.key = _hex(script['key'], 'key') if 'key' in script else key
        self.close_after_ms = script.get('close_after_ms')
        self.rst_after_ms = script.get('rst_after_ms')
        replies = script.get('replies', {})
        if not isinstance(replies, dict):
            raise ScriptError('replies must be an object of id -> rule')
        self.replies = {}
        for k, rule in replies.items():
            rules = rule if isinstance(rule, list) else [rule]
            if not rules or not all(isinstance(r, dict) for r in rules):
                raise ScriptError('reply rule for %s must be an object or a list of them' % k)
            self.replies[str(k)] = list(rules)
        pushes = script.get('pushes', [])
        if not isinstance(pushes, list) or not all(isinstance(p, dict) for p in pushes):
            raise ScriptError('pushes must be a list of objects')
        self.pushes = pushes

    def names(self, msg_id):
        """Whether the script has a rule of its own for a request id (or "*")."""
        return str(msg_id) in self.replies or '*' in self.replies

    def rule_for(self, msg_id):
        """The reply rule for a request id; a list of rules is used up in
        order and its last rule stays."""
        rules = self.replies.get(str(msg_id)) or self.replies.get('*')
        if not rules:
            return {}
        return rules.pop(0) if len(rules) > 1 else rules[0]


class Received:
    """A message that the client sent, decoded."""

    def __init__(self, conn, packets, decoded, arrived=0.0):
        first = packets[0]
        self.arrived = arrived       # perf_counter() when its last bytes were read
        self.server_us = None        # the server's own time from then to its reply written
        self.conn = conn
        self.seq = first.seq
        self.reply_wanted = first.reply_wanted
        self.header = decoded.header
        self.data = decoded.data
        self.cipher = decoded.cipher_flags
        self.compress = decoded.compress_flags
        self.fragments = len(packets)
        self.crc = all(p.crc_present for p in packets)
        self.serials = [p.serial for p in packets]

    @property
    def id(self):
        return self.header[1]

    def to_json(self):
        return {'conn': self.conn, 'seq': self.seq, 'reply_wanted': self.reply_wanted,
                'header': self.header, 'id': self.id, 'length': len(self.data),
                'body': self.data.hex(), 'cipher': self.cipher, 'compress': self.compress,
                'fragments': self.fragments, 'crc': self.crc, 'serials': self.serials,
                'server_us': self.server_us}


class Behaviour:
    """What a server does with the client's messages. The default does
    nothing; ScriptedBehaviour answers from the script."""

    async def on_connect(self, conn):
        pass

    async def on_message(self, conn, msg):
        pass

    def on_close(self, conn):
        """The connection has ended (either side); called once."""


class ScriptedBehaviour(Behaviour):
    async def on_message(self, conn, msg):
        rule = conn.script.rule_for(msg.id)
        await conn.apply_rule(rule, msg)


class Connection:
    """One accepted TCP connection of the client."""

    def __init__(self, server, index, reader, writer, script):
        self.server = server
        self.index = index
        self.reader = reader
        self.writer = writer
        self.script = script
        self.parser = wire.PacketParser(script.max_frame)
        self.messages = wire.Reassembler()
        self.sender = wire.Sender(script.key, script.cipher, script.compress, script.crc,
                                  script.max_frame)
        self.received = []
        self.sent = []               # the messages the server sent: seq, id, kind, body
        self.errors = []
        self.events = []
        self.bytes_in = 0
        self.raw_greeting = None
        self.open = True
        self.closed_by = None        # 'client' (FIN), 'reset', 'server'
        self.last_serial = 0
        self.last_seq = 0
        self.tasks = set()
        self._arrived = 0.0
        peer = writer.get_extra_info('peername')
        self.peer_port = peer[1] if peer else 0

    def to_json(self):
        return {'conn': self.index, 'open': self.open, 'closed_by': self.closed_by,
                'peer_port': self.peer_port, 'bytes_in': self.bytes_in,
                'messages': len(self.received), 'errors': list(self.errors),
                'events': list(self.events),
                'raw_greeting': None if self.raw_greeting is None else self.raw_greeting.hex()}

    def spawn(self, coro):
        t = asyncio.ensure_future(coro)
        self.tasks.add(t)
        t.add_done_callback(self._task_done)
        return t

    def _task_done(self, t):
        self.tasks.discard(t)
        if not t.cancelled() and t.exception() is not None:
            self.note_error('server task failed: %r' % (t.exception(),))

    def note_error(self, text):
        self.errors.append(text)
        self.server.changed()

    def note_event(self, text):
        self.events.append(text)
        self.server.changed()

    # --- reading ----------------------------------------------------------

    async def run(self):
        self.spawn(self._start())
        try:
            while True:
                data = await self.reader.read(65536)
                if not data:
                    if self.open:
                        self.closed_by = 'client'
                    break
                self.bytes_in += len(data)
                self._arrived = time.perf_counter()
                self._on_bytes(data)
        except (ConnectionResetError, BrokenPipeError):
            if self.open:
                self.closed_by = 'reset'
        except asyncio.CancelledError:
            pass
        finally:
            self._finish()

    def _on_bytes(self, data):
        if self.script.client_greeting and self.raw_greeting is None:
            self._pending = getattr(self, '_pending', b'') + data
            if len(self._pending) < 4:
                return
            (n,) = struct.unpack_from('<i', self._pending, 0)
            if n < 0 or n > 65536:
                self.note_error('raw greeting length %d' % n)
                self.raw_greeting = b''
                data = b''
            elif len(self._pending) < n + 4:
                return
            else:
                self.raw_greeting = self._pending[4:4 + n]
                data = self._pending[4 + n:]
                self.note_event('raw greeting of %d bytes' % n)
        for item in self.parser.feed(data):
            if isinstance(item, str):
                self.note_error(item)
                continue
            self._on_packet(item)

    def _on_packet(self, p):
        if p.serial != self.last_serial + 1:
            self.note_error('fragment serial %d after %d' % (p.serial, self.last_serial))
        self.last_serial = p.serial
        if not p.crc_present:
            self.note_event('packet without CRC (serial %d)' % p.serial)
        if p.kind != wire.FRAG_MESSAGE:
            self.note_error('reply fragment from the client (seq %d)' % p.seq)
            return
        result = self.messages.push(p)
        if result is None:
            return
        what, value = result
        if what != 'message':
            self.note_error(value)
            return
        try:
            decoded = codec.decode_message(wire.join_packets(value), self.script.key)
        except codec.CodecError as e:
            self.note_error('message %d does not decode: %s' % (value[0].seq, e))
            return
        msg = Received(self.index, value, decoded, self._arrived)
        if msg.seq != self.last_seq + 1:
            self.note_error('message sequence %d after %d' % (msg.seq, self.last_seq))
        self.last_seq = msg.seq
        self.received.append(msg)
        self.server.changed()
        self.spawn(self.server.behaviour.on_message(self, msg))

    def _finish(self):
        if self.open:
            self.open = False
            try:
                self.writer.close()
            except Exception:
                pass
        for t in list(self.tasks):
            t.cancel()
        try:
            self.server.behaviour.on_close(self)
        finally:
            self.server.changed()

    # --- writing ----------------------------------------------------------

    async def _start(self):
        s = self.script
        if s.greet:
            if s.greet_delay_ms:
                await asyncio.sleep(s.greet_delay_ms / 1000)
            await self.write(s.greeting)
            self.note_event('greeted')
        await self.server.behaviour.on_connect(self)
        for p in s.pushes:
            await self.push(p)
        if s.close_after_ms is not None:
            await asyncio.sleep(s.close_after_ms / 1000)
            self.close('fin')
        elif s.rst_after_ms is not None:
            await asyncio.sleep(s.rst_after_ms / 1000)
            self.close('rst')

    async def write(self, data, chunk=0, chunk_delay_ms=0):
        if not self.open:
            raise ScriptError('connection %d is closed' % self.index)
        if chunk and chunk > 0:
            for i in range(0, len(data), chunk):
                self.writer.write(data[i:i + chunk])
                await self.writer.drain()
                await asyncio.sleep(chunk_delay_ms / 1000 if chunk_delay_ms else 0.002)
        else:
            self.writer.write(data)
            await self.writer.drain()

    def build(self, header, data, kind, seq, reply_wanted, options):
        """The packet bytes of one message, shaped by the send options."""
        opts = {k: options[k] for k in ('cipher', 'compress', 'crc', 'max_frame') if k in options}
        if 'key' in options:
            opts['key'] = _hex(options['key'], 'key')
        if 'max_frame' in opts and not 1 <= opts['max_frame'] <= codec.MAX_FRAME_LIMIT:
            raise ScriptError('max_frame must lie in 1..4000')
        seq, packets = self.sender.packets(header, data, kind, seq, reply_wanted, **opts)
        overrides = options.get('override', {})
        bad_crc = set(options.get('bad_crc', []))
        if overrides or bad_crc:
            packets = [self._reshape(raw, i + 1, overrides.get(str(i + 1)), i + 1 in bad_crc)
                       for i, raw in enumerate(packets)]
        order = options.get('fragments')
        if order is not None:
            try:
                packets = [packets[i - 1] for i in order]
            except (IndexError, TypeError):
                raise ScriptError('fragments %r: the message has %d' % (order, len(packets)))
        return seq, packets

    @staticmethod
    def _reshape(raw, index, ov, bad_crc):
        fields = list(wire.HEADER.unpack_from(raw, 4))
        frame = raw[wire.PREFIX:]
        ov = dict(ov or {})
        return wire.build_packet(
            frame, fields[wire.F_KIND], fields[wire.F_SERIAL], fields[wire.F_SEQ],
            fields[wire.F_INDEX], fields[wire.F_LAST], fields[wire.F_REPLY],
            crc=bool(fields[wire.F_CRCFLAG]) or bad_crc, bad_crc=bad_crc,
            total=ov.get('total'), length=ov.get('length'), fields=ov.get('fields'))

    async def send_message(self, header, data, kind=wire.FRAG_MESSAGE, seq=None,
                           reply_wanted=0, options=None):
        options = options or {}
        seq, packets = self.build(header, data, kind, seq, reply_wanted, options)
        repeat = _int(options, 'repeat', 1)
        if repeat < 1:
            raise ScriptError('repeat must be 1 or more')
        self._note_sent(seq, header, kind, data)
        raw = b''.join(packets)
        # The same bytes again and again, as fast as the socket takes them.
        for _ in range(repeat):
            await self.write(raw, options.get('chunk', 0), options.get('chunk_delay_ms', 0))
        return seq, len(packets) * repeat

    def send_now(self, header, data, kind=wire.FRAG_MESSAGE, seq=None):
        """Sends a message at once, without waiting for the socket: what a
        game server does inside one step of its state, so that its messages
        leave in the order its state changed. False when the connection has
        ended."""
        if not self.open:
            return False
        seq, packets = self.build(header, data, kind, seq, 0, {})
        self._note_sent(seq, header, kind, data)
        self.writer.write(b''.join(packets))
        return True

    def _note_sent(self, seq, header, kind, data):
        self.sent.append({'seq': seq, 'kind': kind, 'id': header[1], 'header': list(header),
                          'length': len(data), 'body': bytes(data).hex()})

    async def push(self, message):
        """A message of the server's own (or, with kind 2 and a seq, a reply
        that nobody asked for)."""
        if message.get('delay_ms'):
            await asyncio.sleep(message['delay_ms'] / 1000)
        header = _header(message, 'id')
        data = _hex(message.get('body'), 'body')
        kind = _int(message, 'kind', wire.FRAG_MESSAGE)
        seq = message.get('seq')
        seq, n = await self.send_message(header, data, kind, seq,
                                         _int(message, 'reply_wanted', 0), message)
        self.note_event('pushed seq %d in %d packets' % (seq, n))
        return seq, n

    async def apply_rule(self, rule, msg):
        action = rule.get('action', 'reply')
        if rule.get('delay_ms'):
            await asyncio.sleep(rule['delay_ms'] / 1000)
        if action == 'ignore':
            self.note_event('ignored seq %d' % msg.seq)
        elif action in ('close', 'rst'):
            self.close('fin' if action == 'close' else 'rst')
        elif action == 'reply':
            if msg.reply_wanted or rule.get('force'):
                header = _header(rule, 'code', default_code=10)
                data = msg.data if rule.get('echo') else _hex(rule.get('body'), 'body')
                seq = msg.seq + _int(rule, 'seq_delta', 0)
                await self.send_message(header, data, _int(rule, 'kind', wire.FRAG_REPLY), seq,
                                        0, rule)
                msg.server_us = self.server_time_us(msg)
                self.note_event('replied seq %d' % seq)
        else:
            raise ScriptError('unknown action %r' % action)
        for p in rule.get('push', []):
            await self.push(p)

    @staticmethod
    def server_time_us(msg):
        """The server's own share of a round trip: from the moment the
        request's last bytes were read to its reply written to the socket
        (parsing, CRC, deciphering, the answer's encoding; a scripted delay
        counts too). Benchmarks subtract it to see the client's share."""
        return round((time.perf_counter() - msg.arrived) * 1e6, 1)

    def close(self, how='fin'):
        """Ends the connection: 'fin' closes normally, 'rst' resets it."""
        if not self.open:
            return False
        self.open = False
        self.closed_by = 'server'
        if how == 'rst':
            sock = self.writer.get_extra_info('socket')
            try:
                sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack('ii', 1, 0))
            except OSError:
                pass
            self.writer.transport.abort()
        else:
            self.writer.close()
        self.note_event('closed by the server (%s)' % how)
        return True


def _header(fields, field, default_code=0):
    """A message header from 'header' (six int32) or from one id/code in the
    second field."""
    if 'header' in fields:
        h = fields['header']
        if not isinstance(h, list) or len(h) != 6 or not all(isinstance(x, int) for x in h):
            raise ScriptError('header must be six integers')
        return h
    return [0, _int(fields, field, default_code), 0, 0, 0, 0]


class ServerInstance(PeerInstance):
    """A server on one listening port: a default script, one-shot scripts
    for the next connections, and the connections it has had."""

    def __init__(self, name, key, behaviour=None):
        super().__init__(name)
        self.key = key
        self.behaviour = behaviour or ScriptedBehaviour()

    def next_script(self):
        script = self.queue.pop(0) if self.queue else self.default
        return Script(script, self.key)

    async def accept(self, reader, writer):
        conn = Connection(self, len(self.connections), reader, writer, self.next_script())
        self.connections.append(conn)
        self.changed()
        await conn.run()

    def connection(self, index=None):
        if not self.connections:
            raise ScriptError('no connection yet')
        if index is None or index == -1:
            return self.connections[-1]
        if not isinstance(index, int) or not 0 <= index < len(self.connections):
            raise ScriptError('no connection %r' % (index,))
        return self.connections[index]

    def clear(self):
        """Back to the state after start: default script, no history."""
        for c in self.connections:
            c.close('fin')
        self.connections = []
        self.queue = []
        self.default = {}
        self.changed()

    def shutdown(self):
        for c in self.connections:
            c.close('fin')
