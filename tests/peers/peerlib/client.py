"""Small blocking clients for the self-tests: the message protocol seen from
the client's side, the proxy handshakes, and the control channel."""

import base64
import json
import socket
import struct

from . import codec, wire


class ProtocolError(Exception):
    pass


class Client:
    """Talks to the message server over a connected socket."""

    def __init__(self, sock, key, timeout=5.0, max_frame=codec.MAX_FRAME_LIMIT):
        self.sock = sock
        self.sock.settimeout(timeout)
        self.key = key
        self.parser = wire.PacketParser(max_frame)
        self.sender = wire.Sender(key, max_frame=max_frame)
        self.messages = wire.Reassembler()
        self.replies = wire.Reassembler()
        self.pending = []
        self.inbox = []            # messages that arrived while a request waited

    @classmethod
    def connect(cls, port, key, host='127.0.0.1', timeout=5.0):
        return cls(socket.create_connection((host, port), timeout=timeout), key, timeout)

    def recv_some(self):
        data = self.sock.recv(65536)
        if not data:
            raise ProtocolError('connection closed')
        return data

    def greeting(self, size):
        """Reads exactly the greeting's size."""
        data = b''
        while len(data) < size:
            data += self.recv_some()
        if len(data) > size:
            self.pending += [x for x in self.parser.feed(data[size:])]
        return data[:size]

    def send(self, msg_id, body=b'', reply_wanted=0, **opts):
        seq, packets = self.sender.packets([0, msg_id, 0, 0, 0, 0], body,
                                           reply_wanted=reply_wanted, **opts)
        self.sock.sendall(b''.join(packets))
        return seq

    def next(self):
        """The next complete message or reply: (kind, seq, Decoded)."""
        while True:
            while self.pending:
                item = self.pending.pop(0)
                if isinstance(item, str):
                    raise ProtocolError(item)
                r = (self.messages if item.kind == wire.FRAG_MESSAGE else self.replies).push(item)
                if r is None:
                    continue
                what, value = r
                if what != 'message':
                    raise ProtocolError(value)
                return (value[0].kind, value[0].seq,
                        codec.decode_message(wire.join_packets(value), self.key))
            self.pending += self.parser.feed(self.recv_some())

    def request(self, msg_id, body=b'', **opts):
        """Sends a request and waits for its reply; the server's own messages
        that come first are kept for notice()."""
        seq = self.send(msg_id, body, reply_wanted=1, **opts)
        while True:
            kind, rseq, dec = self.next()
            if kind == wire.FRAG_REPLY and rseq == seq:
                return dec
            if kind == wire.FRAG_REPLY and rseq > seq:
                raise ProtocolError('reply to %d while waiting for %d' % (rseq, seq))
            if kind == wire.FRAG_MESSAGE:
                self.inbox.append(dec)

    def notice(self, msg_id=None):
        """The next message of the server's own (of that id: the others that
        come before it are kept)."""
        for i, dec in enumerate(self.inbox):
            if msg_id is None or dec.header[1] == msg_id:
                return self.inbox.pop(i)
        while True:
            kind, seq, dec = self.next()
            if kind != wire.FRAG_MESSAGE:
                continue
            if msg_id is None or dec.header[1] == msg_id:
                return dec
            self.inbox.append(dec)

    def close(self):
        self.sock.close()


class ProxyRefused(Exception):
    pass


def _exact(sock, n):
    data = b''
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            raise ProxyRefused('closed during the handshake')
        data += chunk
    return data


def socks4(sock, port, ip=None, host=None):
    """SOCKS4 to an address, or SOCKS4A to a name (ip None)."""
    if ip:
        req = struct.pack('>BBH', 4, 1, port) + socket.inet_aton(ip) + b'\0'
    else:
        req = struct.pack('>BBH', 4, 1, port) + b'\0\0\0\1' + b'\0' + host.encode() + b'\0'
    sock.sendall(req)
    rep = _exact(sock, 8)
    if rep[0] != 0 or rep[1] != 90:
        raise ProxyRefused('SOCKS4 reply %s' % rep.hex())
    return rep


def socks5(sock, port, ip=None, host=None, user=None, password=None):
    sock.sendall(b'\x05\x02\x02\x00' if user is not None else b'\x05\x01\x00')
    rep = _exact(sock, 2)
    if rep[0] != 5:
        raise ProxyRefused('SOCKS5 version %d' % rep[0])
    if rep[1] == 2:
        if user is None:
            raise ProxyRefused('proxy wants credentials')
        u, p = user.encode(), password.encode()
        sock.sendall(bytes([1, len(u)]) + u + bytes([len(p)]) + p)
        if _exact(sock, 2)[1] != 0:
            raise ProxyRefused('credentials refused')
    elif rep[1] != 0:
        raise ProxyRefused('SOCKS5 method %d' % rep[1])
    if ip:
        addr = b'\x01' + socket.inet_aton(ip)
    else:
        addr = b'\x03' + bytes([len(host)]) + host.encode()
    sock.sendall(b'\x05\x01\x00' + addr + struct.pack('>H', port))
    head = _exact(sock, 5)
    if head[0] != 5 or head[1] != 0:
        raise ProxyRefused('SOCKS5 reply %s' % head.hex())
    rest = {1: 5, 4: 17}.get(head[3], head[4] + 2)
    return head + _exact(sock, rest)


def http_connect(sock, host, port, user=None, password=None):
    req = 'CONNECT %s:%d HTTP/1.1\r\nHost: %s:%d\r\n' % (host, port, host, port)
    if user is not None:
        b = base64.b64encode(('%s:%s' % (user, password)).encode()).decode()
        req += 'Proxy-Authorization: Basic %s\r\n' % b
    sock.sendall((req + '\r\n').encode())
    reply = b''
    while not reply.endswith(b'\r\n\r\n'):
        reply += _exact(sock, 1)       # byte by byte: nothing past the reply is taken
        if len(reply) > 8192:
            raise ProxyRefused('reply too long')
    status = reply.split(b'\r\n', 1)[0].split(b' ')
    if len(status) < 2 or not status[0].startswith(b'HTTP/') or not status[1].startswith(b'2'):
        raise ProxyRefused(reply.split(b'\r\n', 1)[0].decode('latin-1'))
    return reply


class Control:
    """The control channel seen from a test."""

    def __init__(self, port, host='127.0.0.1', timeout=15.0):
        self.sock = socket.create_connection((host, port), timeout=timeout)
        self.file = self.sock.makefile('rb')

    def __call__(self, cmd, **args):
        args['cmd'] = cmd
        self.sock.sendall((json.dumps(args) + '\n').encode())
        line = self.file.readline()
        if not line:
            raise ProtocolError('control channel closed')
        answer = json.loads(line)
        return answer

    def ok(self, cmd, **args):
        answer = self(cmd, **args)
        if not answer.get('ok'):
            raise AssertionError('%s failed: %s' % (cmd, answer.get('error')))
        return answer

    def close(self):
        self.file.close()
        self.sock.close()
