"""The scripted server through its control channel, with a client of the
self-tests' own."""

import json
import os
import socket
import struct
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from peerlib import codec, wire                              # noqa: E402
from peerlib.client import Control, ProtocolError            # noqa: E402
from selftest import fixture                                 # noqa: E402


class ServerTest(fixture.PeersCase):
    def server(self, script=None, **extra):
        args = dict(extra)
        if script is not None:
            args['script'] = script
        return self.ctl.ok('new_server', **args)['port']

    def test_request_and_reply(self):
        port = self.server({'replies': {'20001': {'code': 10, 'body': '0a0b0c'}}})
        c = self.connect(port)
        dec = c.request(20001)
        self.assertEqual((dec.header, dec.data), ([0, 10, 0, 0, 0, 0], b'\x0a\x0b\x0c'))
        got = self.ctl.ok('received')
        self.assertEqual(got['errors'], [])
        (m,) = got['messages']
        self.assertEqual((m['id'], m['seq'], m['reply_wanted'], m['crc'], m['cipher'], m['compress']),
                         (20001, 1, 1, True, 0x100, 0))

    def test_silent_server(self):
        port = self.server({'greet': False})
        c = self.connect(port, greet=False)
        c.sock.settimeout(0.5)
        with self.assertRaises(socket.timeout):
            c.sock.recv(10)

    def test_late_reply_is_matched_by_sequence(self):
        port = self.server({'replies': {'7': [{'code': 1, 'delay_ms': 700}, {'code': 2}]}})
        c = self.connect(port)
        s1 = c.send(7, b'a', reply_wanted=1)
        s2 = c.send(7, b'b', reply_wanted=1)
        first = c.next()
        second = c.next()
        self.assertEqual([(k, s, d.header[1]) for k, s, d in (first, second)],
                         [(2, s2, 2), (2, s1, 1)])

    def test_ignored_request_and_unasked_message(self):
        port = self.server({'replies': {'*': {'action': 'ignore'}}})
        c = self.connect(port)
        c.send(9, b'q', reply_wanted=1)
        c.send(9, b'r', reply_wanted=0)
        self.ctl.ok('wait', messages=2)
        c.sock.settimeout(0.4)
        with self.assertRaises(socket.timeout):
            c.next()

    def test_pushes(self):
        port = self.server({'pushes': [{'id': 100106, 'body': '01'}]})
        c = self.connect(port)
        kind, seq, dec = c.next()
        self.assertEqual((kind, seq, dec.header[1], dec.data), (1, 1, 100106, b'\1'))
        self.ctl.ok('push', id=100107, body='ff' * 9000, compress=codec.CODEC_ZLIB)
        kind, seq, dec = c.next()
        self.assertEqual((seq, dec.header[1], dec.data, dec.compress_flags),
                         (2, 100107, b'\xff' * 9000, 0x400))

    def test_large_echo_is_fragmented(self):
        port = self.server({'replies': {'*': {'echo': True}}})
        c = self.connect(port)
        body = os.urandom(10000)
        self.assertEqual(c.request(100102, body).data, body)
        (m,) = self.ctl.ok('received')['messages']
        self.assertEqual((m['fragments'], m['serials'], m['length']), (3, [1, 2, 3], 10000))

    def test_server_reports_its_own_time(self):
        # the benchmark subtracts these from its round trips: one figure per
        # answered request, and the hub's own time for a timed command
        port = self.server({'replies': {'*': {'echo': True}, '9': {'action': 'ignore'}}})
        c = self.connect(port)
        c.request(100102, b'x' * 140)
        c.send(9, b'', reply_wanted=1)
        c.request(100102, b'y')
        self.ctl.ok('wait', messages=3)
        timings = self.ctl.ok('timings')['timings']
        self.assertEqual([seq for seq, _ in timings], [1, 3])
        self.assertTrue(all(0 < us < 5e6 for _, us in timings), timings)
        self.assertGreater(self.ctl.ok('ping', timed=True)['server_us'], 0)
        self.assertNotIn('server_us', self.ctl.ok('ping'))

    def test_close_and_reset(self):
        for how in ('fin', 'rst'):
            with self.subTest(how):
                port = self.server()
                c = self.connect(port)
                self.ctl.ok('close', how=how)
                c.sock.settimeout(2)
                if how == 'fin':
                    self.assertEqual(c.sock.recv(10), b'')
                else:
                    with self.assertRaises(ConnectionResetError):
                        c.sock.recv(10)

    def test_client_close_is_seen(self):
        port = self.server()
        c = self.connect(port)
        c.close()
        self.clients.remove(c)
        w = self.ctl.ok('wait', closed=True)
        self.assertTrue(w['done'])
        self.assertEqual(w['connection']['closed_by'], 'client')

    def test_malformed_pushes(self):
        port = self.server()
        c = self.connect(port)
        # a CRC that does not match: the client's parser skips the packet
        self.ctl.ok('push', id=5, bad_crc=[1])
        self.assertIn('CRC', c.parser.feed(c.recv_some())[0])
        # a gap in the fragments: 1, 2, 4 drop the message, 5 is ignored
        self.ctl.ok('push', id=6, body='00' * 60, max_frame=16, fragments=[1, 2, 4, 5])
        with self.assertRaisesRegex(ProtocolError, 'broken at fragment 4'):
            c.next()
        with self.assertRaisesRegex(ProtocolError, 'fragment 5 of message 2 without its start'):
            c.next()
        # a repeated fragment
        self.ctl.ok('push', id=6, body='00' * 40, max_frame=16, fragments=[1, 1, 2])
        with self.assertRaisesRegex(ProtocolError, 'broken at fragment 1'):
            c.next()
        c.pending.clear()
        # a reply nobody asked for is still a well-formed packet
        self.ctl.ok('push', kind=2, seq=99, code=10)
        kind, seq, dec = c.next()
        self.assertEqual((kind, seq), (2, 99))
        # a bad total breaks the stream for good
        self.ctl.ok('push', id=7, override={'1': {'total': -1}})
        data = c.recv_some()
        self.assertEqual(struct.unpack_from('<i', data)[0], -1)

    def test_raw_bytes_in_chunks(self):
        port = self.server()
        c = self.connect(port)
        packet = wire.build_packet(b'\1\2', 1, 1, 1, 1, True)
        self.ctl.ok('send', hex=(packet * 2).hex(), chunk=5)
        got = b''
        while len(got) < 2 * len(packet):
            got += c.recv_some()
        self.assertEqual(got, packet * 2)

    def test_repeated_push_is_the_same_packets_again(self):
        port = self.server()
        c = self.connect(port)
        answer = self.ctl.ok('push', id=8, body='ab' * 30, max_frame=16, fragments=[2], repeat=3)
        self.assertEqual(answer['packets'], 3)
        packet_size = wire.PREFIX + 16
        got = b''
        while len(got) < 3 * packet_size:
            got += c.recv_some()
        self.assertEqual(len(got), 3 * packet_size)
        self.assertEqual(got[:packet_size] * 3, got)
        self.assertEqual(struct.unpack_from('<i', got, 4 + 4 * wire.F_INDEX)[0], 2)

    def test_bad_client_packets_are_recorded(self):
        port = self.server()
        c = self.connect(port)
        seq, packets = c.sender.packets([0, 1, 0, 0, 0, 0], b'x', reply_wanted=1,
                                        key=bytes(16))          # wrong key
        c.sock.sendall(packets[0])
        bad = bytearray(c.sender.packets([0, 1, 0, 0, 0, 0], b'y')[1][0])
        bad[-1] ^= 0xFF
        c.sock.sendall(bytes(bad))
        c.sock.sendall(wire.build_packet(b'z', 1, 3, 3, 1, True, crc=False))
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            got = self.ctl.ok('received')
            if len(got['errors']) >= 2:
                break
            time.sleep(0.05)
        errors = ' | '.join(got['errors'])
        self.assertIn('does not decode', errors)
        self.assertIn('CRC mismatch', errors)
        conn = self.ctl.ok('connections')['connections'][0]
        self.assertIn('packet without CRC (serial 3)', conn['events'])

    def test_client_greeting(self):
        port = self.server({'greet': False, 'client_greeting': True})
        c = self.connect(port, greet=False)
        c.sock.sendall(struct.pack('<i', 3) + b'hi\0')
        self.assertEqual(c.request(20001).header[1], 10)
        conn = self.ctl.ok('connections')['connections'][0]
        self.assertEqual(conn['raw_greeting'], '686900')

    def test_scripts_queue_per_connection(self):
        port = self.server()
        self.ctl.ok('script', script={'greet': False})
        self.ctl.ok('default', script={'greeting': 'abcd'})
        c1 = self.connect(port, greet=False)
        c1.sock.settimeout(0.3)
        with self.assertRaises(socket.timeout):
            c1.sock.recv(4)
        c2 = self.connect(port, greet=False)
        self.assertEqual(c2.greeting(2), b'\xab\xcd')
        self.assertEqual(len(self.ctl.ok('connections')['connections']), 2)

    def test_private_servers_are_isolated_and_released(self):
        other = Control(self.info['control_port'])
        try:
            p1 = self.server()
            p2 = other.ok('new_server')['port']
            self.assertNotEqual(p1, p2)
            self.connect(p2)
            self.assertEqual(self.ctl.ok('connections')['connections'], [])
            self.assertEqual(len(other.ok('connections')['connections']), 1)
        finally:
            other.close()
        time.sleep(0.2)
        s = socket.create_connection(('127.0.0.1', p2), timeout=2)
        self.assertEqual(s.recv(10), b'')          # nobody owns the port any more
        s.close()

    def test_bad_commands(self):
        cases = [('nonsense', {}), ('script', {'script': {'greet_typo': 1}}),
                 ('push', {'id': 1, 'conn': 5}), ('new_server', {'script': {'max_frame': 0}}),
                 ('close', {'how': 'sideways'})]
        for cmd, args in cases:
            answer = self.ctl(cmd, **args)
            self.assertFalse(answer['ok'], cmd)
            self.assertTrue(answer['error'], cmd)
        # commands on a connection that has gone fail, and the channel stays
        port = self.server()
        c = self.connect(port)
        self.ctl.ok('close', how='rst')
        self.assertFalse(self.ctl('push', id=1)['ok'])
        self.assertFalse(self.ctl('close')['closed'])
        self.ctl.sock.sendall(b'not json\n')
        self.assertFalse(json.loads(self.ctl.file.readline())['ok'])
        self.assertTrue(self.ctl.ok('ping')['ok'])

if __name__ == '__main__':
    unittest.main()
