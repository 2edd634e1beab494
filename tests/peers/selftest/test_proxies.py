"""Proxy handshakes against the real proxies and the scripted one, each
followed by the server's greeting and a request through the tunnel."""

import os
import socket
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from peerlib import client                                   # noqa: E402
from peerlib.client import Client, Control, ProxyRefused     # noqa: E402
from selftest import fixture                                 # noqa: E402


class ProxyCase(unittest.TestCase):
    def setUp(self):
        self.info = fixture.peers()
        self.key = bytes.fromhex(self.info['key'])
        self.greeting = bytes.fromhex(self.info['greeting'])
        self.ctl = Control(self.info['control_port'])
        # a private server on a pooled port, which the HTTP proxy may reach
        answer = self.ctl.ok('new_server', script={'replies': {'*': {'echo': True}}})
        self.assertTrue(answer['pooled'])
        self.port = answer['port']
        self.socks = []

    def tearDown(self):
        for s in self.socks:
            s.close()
        self.ctl.close()

    def proxy_socket(self, name):
        port = self.info.get(name + '_port')
        if not port:
            self.fail('%s is not running: %s' % (name, self.info.get(name + '_error')))
        s = socket.create_connection(('127.0.0.1', port), timeout=5)
        self.socks.append(s)
        return s

    def through(self, sock):
        """After a handshake: the greeting is intact and a request gets its
        reply through the tunnel."""
        c = Client(sock, self.key)
        self.assertEqual(c.greeting(len(self.greeting)), self.greeting)
        self.assertEqual(c.request(100102, b'ping' * 35).data, b'ping' * 35)
        return c


class RealProxyTest(ProxyCase):
    def test_socks4_dante(self):
        s = self.proxy_socket('dante')
        client.socks4(s, self.port, ip='127.0.0.1')
        self.through(s)

    def test_socks5_dante_by_address_and_by_name(self):
        for target in ({'ip': '127.0.0.1'}, {'host': 'localhost'}):
            with self.subTest(target):
                s = self.proxy_socket('dante')
                client.socks5(s, self.port, **target)
                self.through(s)

    def test_socks5_microsocks_with_credentials(self):
        s = self.proxy_socket('microsocks')
        client.socks5(s, self.port, ip='127.0.0.1', user=self.info['microsocks_user'],
                      password=self.info['microsocks_password'])
        self.through(s)
        s = self.proxy_socket('microsocks')
        with self.assertRaises(ProxyRefused):
            client.socks5(s, self.port, ip='127.0.0.1', user=self.info['microsocks_user'],
                          password='wrong')
        s = self.proxy_socket('microsocks')
        with self.assertRaisesRegex(ProxyRefused, 'method 255'):
            client.socks5(s, self.port, ip='127.0.0.1')

    def test_http_tinyproxy_with_basic_auth(self):
        s = self.proxy_socket('tinyproxy')
        client.http_connect(s, '127.0.0.1', self.port, self.info['tinyproxy_user'],
                            self.info['tinyproxy_password'])
        self.through(s)
        s = self.proxy_socket('tinyproxy')
        with self.assertRaisesRegex(ProxyRefused, ' 40[17] '):
            client.http_connect(s, '127.0.0.1', self.port, self.info['tinyproxy_user'], 'wrong')

    def test_http_tinyproxy_refuses_unlisted_ports(self):
        s = self.proxy_socket('tinyproxy')
        with self.assertRaisesRegex(ProxyRefused, '40'):
            client.http_connect(s, '127.0.0.1', self.info['control_port'],
                                self.info['tinyproxy_user'], self.info['tinyproxy_password'])


class ScriptedProxyTest(ProxyCase):
    def new_proxy(self, mode='auto', script=None):
        args = {'mode': mode}
        if script is not None:
            args['script'] = script
        port = self.ctl.ok('new_proxy', **args)['port']
        s = socket.create_connection(('127.0.0.1', port), timeout=5)
        self.socks.append(s)
        return s

    def test_socks4a_hands_the_name_to_the_proxy(self):
        s = self.new_proxy()
        alias = self.info['proxy_alias']
        client.socks4(s, self.port, host=alias)
        self.through(s)
        (log,) = self.ctl.ok('proxy_log')['connections']
        self.assertEqual(log['target'], '%s:%d' % (alias, self.port))
        want = (bytes([4, 1]) + self.port.to_bytes(2, 'big') + b'\0\0\0\1\0'
                + alias.encode() + b'\0')
        self.assertEqual(log['bytes'], want.hex())

    def test_shared_proxy_in_auto_mode(self):
        for kind in ('socks4', 'socks5', 'http'):
            with self.subTest(kind):
                s = socket.create_connection(('127.0.0.1', self.info['proxy_port']), timeout=5)
                self.socks.append(s)
                if kind == 'socks4':
                    client.socks4(s, self.port, ip='127.0.0.1')
                elif kind == 'socks5':
                    client.socks5(s, self.port, host=self.info['proxy_alias'])
                else:
                    client.http_connect(s, 'localhost', self.port)
                self.through(s)

    def test_socks5_credentials_checked(self):
        auth = {'auth': {'user': 'ab', 'password': 'cd'}}
        s = self.new_proxy('socks5', auth)
        client.socks5(s, self.port, ip='127.0.0.1', user='ab', password='cd')
        self.through(s)
        s = self.new_proxy('socks5', auth)
        with self.assertRaisesRegex(ProxyRefused, 'credentials'):
            client.socks5(s, self.port, ip='127.0.0.1', user='ab', password='xx')
        (log,) = self.ctl.ok('proxy_log')['connections']     # the newest proxy's
        self.assertEqual(log['bytes'], '05020200' '0102616202' '7878')
        self.assertEqual((log['user'], log['password']), ('ab', 'xx'))

    def test_ipv6_reply_and_greeting_in_the_same_segment(self):
        s = self.new_proxy('socks5', {'atyp': 4, 'coalesce_greeting': True})
        rep = client.socks5(s, self.port, ip='127.0.0.1')
        self.assertEqual(len(rep), 22)
        self.assertEqual(rep[3], 4)
        self.through(s)

    def test_replies_byte_by_byte(self):
        for mode in ('socks4', 'socks5', 'http'):
            with self.subTest(mode):
                s = self.new_proxy(mode, {'split': True})
                if mode == 'socks4':
                    client.socks4(s, self.port, ip='127.0.0.1')
                elif mode == 'socks5':
                    client.socks5(s, self.port, ip='127.0.0.1')
                else:
                    client.http_connect(s, '127.0.0.1', self.port)
                self.through(s)

    def test_hostile_replies(self):
        cases = [
            ('socks5', {'method_reply': '0400'}, 'version 4'),
            ('socks5', {'method_reply': '05ff'}, 'method 255'),
            ('socks5', {'connect_reply': '0505000100000000' '0000'}, 'reply 0505'),
            ('socks4', {'connect_reply': '005b000000000000'}, 'reply 005b'),
            ('socks4', {'connect_reply': '045a000000000000'}, 'reply 045a'),
            ('socks4', {'close_at': 'request'}, 'closed'),
            ('socks5', {'close_at': 'accept'}, 'closed'),
            ('http', {'http_reply': 'HTTP/1.1 407 Proxy Authentication Required\r\n\r\n'}, '407'),
            ('http', {'http_reply': 'SMTP ready\r\n\r\n'}, 'SMTP'),
            ('http', {'http_reply_size': 65536}, 'too long'),
        ]
        for mode, script, error in cases:
            with self.subTest(mode=mode, script=script):
                s = self.new_proxy(mode, script)
                with self.assertRaisesRegex(ProxyRefused, error):
                    if mode == 'socks4':
                        client.socks4(s, self.port, ip='127.0.0.1')
                    elif mode == 'socks5':
                        client.socks5(s, self.port, ip='127.0.0.1')
                    else:
                        client.http_connect(s, '127.0.0.1', self.port)

    def test_silent_proxy(self):
        s = self.new_proxy('socks5', {'silent': True})
        s.settimeout(0.4)
        s.sendall(b'\x05\x01\x00')
        with self.assertRaises(socket.timeout):
            s.recv(2)
        s.close()
        self.socks.remove(s)
        done = self.ctl.ok('proxy_wait', connections=1)
        self.assertEqual(done['connections'][0]['bytes'], '050100')

    def test_non_loopback_targets_are_refused(self):
        s = self.new_proxy('socks5')
        with self.assertRaisesRegex(ProxyRefused, 'reply 0504'):
            client.socks5(s, 80, host='example.invalid')


if __name__ == '__main__':
    unittest.main()
