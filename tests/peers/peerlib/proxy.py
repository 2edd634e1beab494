"""A scripted proxy: SOCKS4, SOCKS4A, SOCKS5 (with or without user name and
password) and HTTP CONNECT, well behaved by default, and able to answer in
every broken or hostile way a real proxy never would.

It forwards only to loopback targets: dotted 127.x.y.z, "localhost", or a
name from its alias table (names that the client cannot resolve, so that
SOCKS4A and SOCKS5 hand the name to the proxy).
"""

import asyncio
import base64
import ipaddress
import socket
import struct

from .instance import PeerInstance
from .server import ScriptError, _hex

MAX_HTTP_REQUEST = 8192


class ProxyScript:
    FIELDS = {'mode', 'auth', 'close_at', 'silent', 'split', 'delay_ms', 'coalesce_greeting', 'after_reply',
              'method_reply', 'auth_reply', 'connect_reply', 'atyp', 'http_reply',
              'http_reply_size'}

    def __init__(self, script, mode):
        script = dict(script or {})
        unknown = set(script) - self.FIELDS
        if unknown:
            raise ScriptError('unknown proxy script fields: %s' % ', '.join(sorted(unknown)))
        self.mode = script.get('mode', mode)
        if self.mode not in ('auto', 'socks4', 'socks5', 'http'):
            raise ScriptError('proxy mode %r' % self.mode)
        auth = script.get('auth')
        if auth is not None and not (isinstance(auth, dict) and 'user' in auth and 'password' in auth):
            raise ScriptError('auth must be {"user": .., "password": ..}')
        self.auth = auth
        self.close_at = script.get('close_at')
        if self.close_at not in (None, 'accept', 'request', 'auth'):
            raise ScriptError('close_at must be accept, request or auth')
        self.silent = bool(script.get('silent', False))
        self.split = bool(script.get('split', False))
        self.delay_ms = script.get('delay_ms', 0)
        self.coalesce_greeting = bool(script.get('coalesce_greeting', False))
        self.after_reply = script.get('after_reply')
        if self.after_reply not in (None, 'relay', 'close', 'hang', 'rst'):
            raise ScriptError('after_reply must be relay, close, hang or rst')
        self.method_reply = _hex(script['method_reply'], 'method_reply') if 'method_reply' in script else None
        self.auth_reply = _hex(script['auth_reply'], 'auth_reply') if 'auth_reply' in script else None
        self.connect_reply = _hex(script['connect_reply'], 'connect_reply') if 'connect_reply' in script else None
        self.atyp = script.get('atyp', 1)
        if self.atyp not in (1, 3, 4):
            raise ScriptError('atyp must be 1, 3 or 4')
        self.http_reply = script.get('http_reply')
        self.http_reply_size = script.get('http_reply_size')


class Handshake(Exception):
    """Ends a handshake early; the text goes to the log."""


class ProxyConnection:
    def __init__(self, proxy, index, reader, writer, script):
        self.proxy = proxy
        self.index = index
        self.reader = reader
        self.writer = writer
        self.script = script
        self.got = bytearray()
        self.log = {'conn': index, 'mode': script.mode, 'target': None, 'user': None,
                    'password': None, 'result': 'open'}

    def to_json(self):
        d = dict(self.log)
        d['bytes'] = bytes(self.got).hex()
        return d

    async def read(self, n):
        data = await self.reader.readexactly(n)
        self.got += data
        return data

    async def read_until_zero(self, limit=1024):
        out = bytearray()
        while True:
            b = await self.read(1)
            if b == b'\0':
                return bytes(out)
            out += b
            if len(out) > limit:
                raise Handshake('text field longer than %d bytes' % limit)

    async def send(self, data):
        if self.script.split:
            for i in range(len(data)):
                self.writer.write(data[i:i + 1])
                await self.writer.drain()
                await asyncio.sleep(0.005)
        else:
            self.writer.write(data)
            await self.writer.drain()

    def resolve(self, host):
        """Loopback address of a target name, or None."""
        if host in self.proxy.aliases:
            return self.proxy.aliases[host]
        if host == 'localhost':
            return '127.0.0.1'
        try:
            ip = ipaddress.IPv4Address(host)
        except ValueError:
            return None
        return str(ip) if ip.is_loopback else None

    async def run(self):
        s = self.script
        try:
            if s.close_at == 'accept':
                raise Handshake('closed at accept')
            if s.silent:
                while True:
                    data = await self.reader.read(65536)
                    if not data:
                        raise Handshake('silent until the client left')
                    self.got += data
            mode = s.mode
            if mode == 'auto':
                first = await self.reader.readexactly(1)
                self.got += first
                mode = {b'\x04': 'socks4', b'\x05': 'socks5', b'C': 'http'}.get(first)
                if mode is None:
                    raise Handshake('unknown first byte %s' % first.hex())
                self.log['mode'] = mode
                self._peeked = True
            else:
                self._peeked = False
            await getattr(self, '_' + mode)()
        except Handshake as e:
            self.log['result'] = str(e)
        except (asyncio.IncompleteReadError, ConnectionError) as e:
            self.log['result'] = 'client went away: %s' % type(e).__name__
        finally:
            await self._close_gently()
            self.proxy.changed()

    async def _close_gently(self):
        """A plain close (FIN) even when the client's bytes are still
        unread, which a bare close would turn into a reset."""
        try:
            if self.writer.can_write_eof():
                self.writer.write_eof()
            try:
                while await asyncio.wait_for(self.reader.read(65536), 0.5):
                    pass
            except (asyncio.TimeoutError, ConnectionError):
                pass
            self.writer.close()
        except Exception:
            pass

    async def _first(self, n):
        """The first n bytes; the first of them may have been read already."""
        if self._peeked:
            self._peeked = False
            return bytes(self.got[-1:]) + (await self.read(n - 1) if n > 1 else b'')
        return await self.read(n)

    # --- SOCKS4 and SOCKS4A -----------------------------------------------

    async def _socks4(self):
        s = self.script
        head = await self._first(8)
        vn, cd, port = struct.unpack('>BBH', head[:4])
        ip = socket.inet_ntoa(head[4:8])
        userid = await self.read_until_zero()
        host = ip
        if head[4:7] == b'\0\0\0' and head[7] != 0:
            host = (await self.read_until_zero(255)).decode('latin-1')
        self.log['target'] = '%s:%d' % (host, port)
        self.log['user'] = userid.decode('latin-1')
        if s.close_at == 'request':
            raise Handshake('closed after the request')
        if s.delay_ms:
            await asyncio.sleep(s.delay_ms / 1000)
        target = self.resolve(host)
        if s.connect_reply is not None:
            await self._reply_then(s.connect_reply, target, port)
            return
        if vn != 4 or cd != 1 or target is None:
            await self.send(struct.pack('>BBH4s', 0, 91, 0, b'\0' * 4))
            raise Handshake('refused %s' % self.log['target'])
        await self._reply_then(struct.pack('>BBH4s', 0, 90, port, socket.inet_aton(target)),
                               target, port, success=True)

    # --- SOCKS5 -------------------------------------------------------------

    async def _socks5(self):
        s = self.script
        ver, nmethods = struct.unpack('>BB', await self._first(2))
        methods = await self.read(nmethods)
        if s.auth and 2 in methods:
            method = 2
        elif not s.auth and 0 in methods:
            method = 0
        else:
            method = 0xFF
        if s.close_at == 'request':
            raise Handshake('closed after the method offer')
        await self.send(s.method_reply if s.method_reply is not None else bytes([5, method]))
        if s.method_reply is not None:
            method = s.method_reply[1] if len(s.method_reply) > 1 and s.method_reply[0] == 5 else 0xFF
        if method == 0xFF:
            raise Handshake('no acceptable method')
        if method == 2:
            v, ulen = struct.unpack('>BB', await self.read(2))
            user = await self.read(ulen)
            (plen,) = struct.unpack('>B', await self.read(1))
            password = await self.read(plen)
            self.log['user'] = user.decode('latin-1')
            self.log['password'] = password.decode('latin-1')
            if s.close_at == 'auth':
                raise Handshake('closed after the credentials')
            ok = (v == 1 and user.decode('latin-1') == s.auth['user']
                  and password.decode('latin-1') == s.auth['password'])
            await self.send(s.auth_reply if s.auth_reply is not None else bytes([1, 0 if ok else 1]))
            if s.auth_reply is not None:
                ok = len(s.auth_reply) > 1 and s.auth_reply[1] == 0
            if not ok:
                raise Handshake('credentials refused')
        ver, cmd, rsv, atyp = struct.unpack('>BBBB', await self.read(4))
        if atyp == 1:
            host = socket.inet_ntoa(await self.read(4))
        elif atyp == 3:
            (n,) = struct.unpack('>B', await self.read(1))
            host = (await self.read(n)).decode('latin-1')
        elif atyp == 4:
            host = socket.inet_ntop(socket.AF_INET6, await self.read(16))
        else:
            raise Handshake('address type %d' % atyp)
        (port,) = struct.unpack('>H', await self.read(2))
        self.log['target'] = '%s:%d' % (host, port)
        if s.delay_ms:
            await asyncio.sleep(s.delay_ms / 1000)
        target = self.resolve(host)
        if s.connect_reply is not None:
            await self._reply_then(s.connect_reply, target, port)
            return
        if ver != 5 or cmd != 1 or target is None:
            await self.send(bytes([5, 4 if target is None else 7, 0, 1]) + b'\0' * 6)
            raise Handshake('refused %s' % self.log['target'])
        if s.atyp == 4:
            bound = bytes([5, 0, 0, 4]) + socket.inet_pton(socket.AF_INET6, '::1')
        elif s.atyp == 3:
            bound = bytes([5, 0, 0, 3, 9]) + b'localhost'
        else:
            bound = bytes([5, 0, 0, 1]) + socket.inet_aton(target)
        await self._reply_then(bound + struct.pack('>H', port), target, port, success=True)

    # --- HTTP CONNECT -------------------------------------------------------

    async def _http(self):
        s = self.script
        head = bytearray(await self._first(1))
        while not head.endswith(b'\r\n\r\n'):
            head += await self.read(1)
            if len(head) > MAX_HTTP_REQUEST:
                raise Handshake('request header past %d bytes' % MAX_HTTP_REQUEST)
        lines = head.decode('latin-1').split('\r\n')
        parts = lines[0].split(' ')
        if s.close_at == 'request':
            raise Handshake('closed after the request')
        if s.delay_ms:
            await asyncio.sleep(s.delay_ms / 1000)
        target, port, hostport = None, 0, ''
        if len(parts) == 3 and parts[0] == 'CONNECT' and ':' in parts[1]:
            hostport = parts[1]
            host, _, p = hostport.rpartition(':')
            self.log['target'] = hostport
            if p.isdigit():
                port = int(p)
                target = self.resolve(host)
        creds = None
        for line in lines[1:]:
            name, _, value = line.partition(':')
            if name.strip().lower() == 'proxy-authorization':
                kind, _, b64 = value.strip().partition(' ')
                try:
                    creds = base64.b64decode(b64, validate=True).decode('latin-1')
                except Exception:
                    creds = '(bad base64)'
        if creds is not None:
            self.log['user'], _, self.log['password'] = creds.partition(':')
        if s.http_reply_size:
            reply = b'HTTP/1.1 200 OK\r\n'
            while len(reply) < s.http_reply_size:
                reply += b'X-Padding: ' + b'a' * 100 + b'\r\n'
            await self.send(reply)
            raise Handshake('sent a %d-byte reply' % len(reply))
        if s.http_reply is not None:
            text = s.http_reply.encode('latin-1')
            await self._reply_then(text, target, port, success=text.startswith(b'HTTP/1.1 2')
                                   or text.startswith(b'HTTP/1.0 2'))
            return
        if s.auth and creds != '%s:%s' % (s.auth['user'], s.auth['password']):
            await self.send(b'HTTP/1.1 407 Proxy Authentication Required\r\n'
                            b'Proxy-Authenticate: Basic realm="test"\r\nContent-Length: 0\r\n\r\n')
            raise Handshake('credentials refused')
        if target is None:
            await self.send(b'HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n')
            raise Handshake('refused %s' % hostport)
        await self._reply_then(b'HTTP/1.1 200 Connection established\r\n\r\n', target, port,
                               success=True)

    # --- after the reply ----------------------------------------------------

    async def _reply_then(self, reply, target, port, success=None):
        """Sends the reply, then relays to the target, closes, resets or
        hangs, as the script says. A scripted reply relays only when the
        script asks for it."""
        s = self.script
        after = s.after_reply or ('relay' if success else 'close')
        upstream = None
        if after == 'relay' or s.coalesce_greeting:
            if target is None:
                raise Handshake('target %s is not a loopback address' % self.log['target'])
            try:
                upstream = await asyncio.open_connection(target, port)
            except OSError as e:
                raise Handshake('target %s:%d unreachable: %s' % (target, port, e))
        try:
            if s.coalesce_greeting:
                try:
                    first = await asyncio.wait_for(upstream[0].read(65536), 3)
                except asyncio.TimeoutError:
                    first = b''
                # one write: the server's first bytes right behind the reply
                self.writer.write(reply + first)
                await self.writer.drain()
            else:
                await self.send(reply)
            self.log['result'] = 'replied'
            self.proxy.changed()
            if after == 'close':
                raise Handshake('closed after the reply')
            if after == 'rst':
                sock = self.writer.get_extra_info('socket')
                sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack('ii', 1, 0))
                self.writer.transport.abort()
                raise Handshake('reset after the reply')
            if after == 'hang':
                await self.reader.read()
                raise Handshake('client left a hanging proxy')
            self.log['result'] = 'relaying'
            self.proxy.changed()
            await relay(self.reader, self.writer, *upstream)
            self.log['result'] = 'relayed'
        finally:
            if upstream:
                upstream[1].close()


async def relay(r1, w1, r2, w2):
    async def pipe(r, w):
        try:
            while True:
                data = await r.read(65536)
                if not data:
                    break
                w.write(data)
                await w.drain()
        except (ConnectionError, asyncio.CancelledError):
            pass
        finally:
            try:
                w.write_eof() if w.can_write_eof() else w.close()
            except Exception:
                pass
    await asyncio.gather(pipe(r1, w2), pipe(r2, w1))


class ProxyInstance(PeerInstance):
    def __init__(self, name, mode='auto', aliases=None):
        ProxyScript({}, mode)           # checks the mode
        super().__init__(name)
        self.mode = mode
        self.aliases = dict(aliases or {})

    async def accept(self, reader, writer):
        script = self.queue.pop(0) if self.queue else self.default
        conn = ProxyConnection(self, len(self.connections), reader, writer,
                               ProxyScript(script, self.mode))
        self.connections.append(conn)
        self.changed()
        await conn.run()

    def clear(self):
        self.connections = []
        self.queue = []
        self.default = {}

    def shutdown(self):
        for c in self.connections:
            try:
                c.writer.close()
            except Exception:
                pass
