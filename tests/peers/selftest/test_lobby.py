"""The test lobby's brains without Windows: its records and their encodings,
the launch line, the exit notice's fields, the installation's allow list and
ini files, and the hub's side of a lobby program's line, driven by a Python
stand-in for Roomdeck.exe that answers the hub's commands."""

import json
import os
import socket
import struct
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from peerlib import codec, inifile, lobby as L, roster as R   # noqa: E402
from peerlib.client import Control                          # noqa: E402
from selftest import fixture                                # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'lobby'))
import install                                              # noqa: E402

KEY = bytes(range(16))


class RecordsTest(unittest.TestCase):
    def test_modes_of_a_table_data(self):
        plain = R.Roster().table_data()
        self.assertEqual(1900, len(plain))
        padded = L.wire_payload(KEY, plain)
        cases = [('padded', 1904, 1900), ('unpadded', 1900, 1888), ('short', 1899, 1888),
                 ('wrongkey', 1904, 0), ('plain', 1900, 1900)]
        for mode, size, readable in cases:
            with self.subTest(mode=mode):
                data = L.wire_payload(KEY, plain, mode)
                self.assertEqual(size, len(data))
                if mode == 'plain':
                    self.assertEqual(plain, data)
                    continue
                whole = data + bytes(-len(data) % 16)
                out = codec.aes_ecb_decrypt(KEY, whole)
                self.assertEqual(plain[:readable], out[:readable])
                if mode == 'wrongkey':
                    self.assertNotEqual(plain[:16], out[:16])
                else:
                    self.assertEqual(padded[:len(data)], data)
        self.assertEqual(100, len(L.wire_payload(KEY, plain, 'padded', cut=100)))

    def test_shaping_a_payload(self):
        plain = R.Roster().table_data()
        out = L.shape_payload(plain, {'watchers': -1, 'players': 9})
        self.assertEqual((9, -1), struct.unpack_from('<ii', out, 444 + 8))
        out = L.shape_payload(plain, {'patch': [[1898, 'aabbcc']], 'extra': '01', 'length': 1902})
        self.assertEqual(b'\xaa\xbb', out[1898:1900])
        self.assertEqual(1902, len(out))
        self.assertEqual(b'\xcc\x01', out[1900:1902])

    def test_sign_answer_layout(self):
        out = L.sign_answer(1001, 'a&b', 0xFFFFFFFE)
        self.assertEqual(280, len(out))
        self.assertEqual(1001, struct.unpack_from('<i', out, 0)[0])
        self.assertEqual(b'a&b\0', out[8:12])
        self.assertEqual(0xFFFFFFFE, struct.unpack_from('<I', out, 268)[0])
        full = L.sign_answer(1, 'x' * 256, 1)
        self.assertEqual(b'x' * 256, full[8:264])     # no terminator when it fills the field
        with self.assertRaises(Exception):
            L.sign_answer(1, 'x' * 257, 1)

    def test_exit_notice_fields(self):
        raw = struct.pack('<9i', 65552, 1001, 2, 3, 1, 0, 1, 3, 4) + bytes(152)
        got = L.parse_exit_notice(raw)
        self.assertEqual({'window': 65552, 'user': 1001, 'table': 2, 'chair': 3, 'too_old': 1,
                          'lookon': 0, 'lost': 1, 'game_id': 3, 'update_version': 4,
                          'rest_zero': True}, got)
        self.assertFalse(L.parse_exit_notice(raw[:100] + b'\1' + raw[101:])['rest_zero'])
        self.assertEqual({'window': 7, 'rest_zero': True}, L.parse_exit_notice(struct.pack('<i', 7)))

    def test_launch_lines(self):
        values = {'game_id': 1, 'address': '127.0.0.1', 'room': 7, 'lobby_window': 65552,
                  'lobby_value': 0, 'user': 1001, 'table': 2, 'chair': 0, 'lookon': 0,
                  'relaunched': 0, 'title': '双扣', 'port': 4000}
        line = L.launch_line(values)
        self.assertEqual(b'"1|127.0.0.1|7|65552|0|1001|2|0|0|0|' + '双扣'.encode('gbk') + b'|4000"', line)
        back = L.parse_launch_line(line)
        self.assertEqual(12, back['count'])
        self.assertEqual('双扣', back['title'])
        self.assertEqual(65552, back['lobby_window'])
        self.assertEqual(b'1|127.0.0.1|7|65552|0|1001|2|0', L.launch_line(values, 'bare', 8))
        self.assertEqual(b'"', L.launch_line(values, 'lone_quote'))
        self.assertEqual(1, L.parse_launch_line(b'"').get('count'))


class InstallationTest(unittest.TestCase):
    def test_allow_list_records_decipher_to_their_hosts(self):
        data = install.allow_list(KEY, ['127.0.0.1', 'LocalHost:8080'])
        self.assertEqual(128, len(data))
        hosts = [codec.aes_ecb_decrypt(KEY, data[i:i + 64]).rstrip(b'\0') for i in (0, 64)]
        self.assertEqual([b'127.0.0.1', b'localhost:8080'], hosts)
        with self.assertRaises(install.InstallError):
            install.allow_list(KEY, ['x' * 65])

    def test_ini_values_are_set_and_other_lines_kept(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, 'mefa.ini')
            with open(path, 'wb') as f:
                f.write(b'[SYSTEM]\r\nUniqueID=abc\r\nexepath=old\r\n[OTHER]\r\nA=1\r\n')
            inifile.set_values(path, 'SYSTEM', {'ExePath': 'C:\\Roomdeck\\Roomdeck.exe'})
            inifile.set_values(path, 'KEYS', {'LobbyKey': KEY.hex()})
            self.assertEqual('abc', inifile.read_value(path, 'system', 'uniqueid'))
            self.assertEqual('C:\\Roomdeck\\Roomdeck.exe', inifile.read_value(path, 'SYSTEM', 'ExePath'))
            self.assertEqual('1', inifile.read_value(path, 'OTHER', 'A'))
            self.assertEqual(KEY, inifile.read_key(path, 'KEYS', 'LobbyKey'))
            with self.assertRaises(ValueError) as e:
                inifile.read_key(path, 'KEYS', 'ServerKey')
            self.assertNotIn(KEY.hex(), str(e.exception))

    def test_a_prefix_is_laid_out_with_fresh_keys(self):
        with tempfile.TemporaryDirectory() as d:
            prefix = os.path.join(d, 'prefix')
            os.makedirs(os.path.join(prefix, 'drive_c', 'windows', 'system32'))
            share = os.path.join(d, 'share')
            for kind, name in (('portrait', '1_0.bmp'), ('face', '1.bmp')):
                os.makedirs(os.path.join(share, kind))
                open(os.path.join(share, kind, name), 'wb').write(b'BM')
            exe = os.path.join(d, 'Roomdeck.exe')
            open(exe, 'wb').write(b'MZ')
            args = ['--prefix', prefix, '--lobby-exe', exe, '--cardres', exe, '--share', share,
                    '--allow', '127.0.0.1:8080']
            self.assertEqual(0, install.main(args))
            m = json.load(open(os.path.join(prefix, 'dorq-install.json')))
            first = install.read_keys(m['dorq_ini_linux'])
            self.assertEqual(3, len(set(first.values())))
            self.assertEqual(0o600, os.stat(m['dorq_ini_linux']).st_mode & 0o777)
            self.assertNotIn(first['LobbyKey'].hex(), json.dumps(m))
            self.assertEqual('C:\\Roomdeck\\Roomdeck.exe',
                             inifile.read_value(m['mefa_ini_linux'][0], 'SYSTEM', 'ExePath'))
            self.assertEqual(0, install.main(args))
            self.assertNotEqual(first, install.read_keys(m['dorq_ini_linux']))
            again = install.read_keys(m['dorq_ini_linux'])
            self.assertEqual(0, install.main(args + ['--keep-keys']))
            self.assertEqual(again, install.read_keys(m['dorq_ini_linux']))
            dat = open(os.path.join(m['lobby_dir_linux'], 'Share', 'advert', 'domain.dat'), 'rb').read()
            self.assertEqual(3 * 64, len(dat))


class FakeProgram:
    """Plays Roomdeck.exe on its line: says hello, answers every send."""

    def __init__(self, port, name):
        self.sock = socket.create_connection(('127.0.0.1', port), timeout=10)
        self.file = self.sock.makefile('rb')
        self.commands = []
        self.next_pid = 0         # the process id its next launch answers with
        self.hello = self._say({'cmd': 'agent_hello', 'kind': 'lobby', 'name': name, 'pid': 4242,
                                'hwnd': 65552})
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _say(self, obj):
        self.sock.sendall((json.dumps(obj) + '\n').encode())
        return json.loads(self.file.readline())

    def event(self, **fields):
        self.sock.sendall((json.dumps(dict(fields)) + '\n').encode())

    def _serve(self):
        for line in self.file:
            cmd = json.loads(line)
            self.commands.append(cmd)
            if cmd.get('do') == 'quit':
                break
            answer = {'re': cmd['id'], 'ok': True, 'result': 1, 'error': 0, 'ms': 1}
            if cmd.get('do') == 'launch':
                answer['pid'] = self.next_pid
            self.sock.sendall((json.dumps(answer) + '\n').encode())

    def close(self):
        self.sock.close()


class LobbyProgramCase(unittest.TestCase):
    """A lobby of the hub with its Python program connected."""

    def setUp(self):
        info = fixture.peers()
        self.port = info['control_port']
        self.ctl = Control(self.port)
        server = self.ctl.ok('new_game')['server']
        self.name = self.ctl.ok('new_lobby', key=KEY.hex(), server=server, client='C:\\x.exe')['lobby']
        self.program = FakeProgram(self.port, self.name)

    def tearDown(self):
        self.ctl.close()
        self.program.close()


class HubSideTest(LobbyProgramCase):
    def test_a_frame_gets_the_rosters_table_data_and_a_user_his_record(self):
        self.assertTrue(self.program.hello['ok'])
        self.assertTrue(self.ctl.ok('lobby_wait', event='connected')['done'])
        self.program.event(event='gamewnd', wparam=70000, lparam=1, pid=9, line_hex='22317c22')
        sent = self.ctl.ok('lobby_wait', event='sent', where={'type': 1})['entries'][0]
        self.assertEqual(70000, sent['to'])
        cmd = [c for c in self.program.commands if c.get('do') == 'send'][0]
        self.assertEqual(1904, len(bytes.fromhex(cmd['hex'])))
        self.assertEqual(R.Roster().table_data(),
                         codec.aes_ecb_decrypt(KEY, bytes.fromhex(cmd['hex']))[:1900])
        self.program.event(event='showuser', wparam=70000, lparam=1003)
        self.ctl.ok('lobby_wait', event='sent', where={'type': 7})
        self.program.event(event='showuser', wparam=70000, lparam=555)
        self.assertTrue(self.ctl.ok('lobby_wait', event='unanswered')['done'])
        ev = self.ctl.ok('lobby_events', event='gamewnd')['events'][0]
        self.assertEqual(1, ev['launch']['game_id'])

    def test_an_exit_notice_is_kept_with_its_fields_and_a_sign_echoes_its_token(self):
        raw = struct.pack('<9i', 70000, 1001, 1, 0, 0, 0, 1, 1, 0) + bytes(152)
        self.program.event(event='copydata', type=5, size=188, wparam=70000, hex=raw.hex())
        ev = self.ctl.ok('lobby_wait', event='exit_notice')['entries'][0]
        self.assertEqual((5, 1, 1001), (ev['type'], ev['lost'], ev['user']))
        self.ctl.ok('lobby_config', sign={'text': 'a b'})
        self.program.event(event='getsign', wparam=70001, lparam=-2)
        sent = self.ctl.ok('lobby_wait', event='sent', where={'type': 14})['entries'][0]
        plain = bytes.fromhex(sent['plain'])
        self.assertEqual(70001, sent['to'])
        self.assertEqual(0xFFFFFFFE, struct.unpack_from('<I', plain, 268)[0])
        self.assertEqual(b'a b\0', plain[8:12])

    def test_bad_settings_and_a_second_program_are_refused(self):
        self.assertFalse(self.ctl('lobby_config', table={'mode': 'sideways'})['ok'])
        self.assertFalse(self.ctl('lobby_config', colour=1)['ok'])
        second = socket.create_connection(('127.0.0.1', self.port), timeout=10)
        second.sendall(b'{"cmd":"agent_hello","kind":"lobby","name":"%s"}\n' % self.name.encode())
        self.assertFalse(json.loads(second.makefile('rb').readline())['ok'])
        second.close()
        # no frame has said it exists: a record has nowhere to go
        self.assertFalse(self.ctl('lobby_send', type=6, chair=0)['ok'])


class AgentByPidTest(unittest.TestCase):
    """Helper programs found by their process id, which the system gives again."""

    def setUp(self):
        self.ctl = Control(fixture.peers()['control_port'])
        self.socks = []

    def tearDown(self):
        for s in self.socks:
            s.close()
        self.ctl.close()

    def hello(self, pid, launch_token=''):
        sock = socket.create_connection(('127.0.0.1', fixture.peers()['control_port']), timeout=10)
        self.socks.append(sock)
        sock.sendall((json.dumps({'cmd': 'agent_hello', 'kind': 'fake_client', 'pid': pid, 'hwnd': 1,
                                  'launch_token': launch_token}) + '\n').encode())
        return json.loads(sock.makefile('rb').readline())['agent'], sock

    def wait_gone(self, name):
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if not [a for a in self.ctl.ok('agents')['agents'] if a['agent'] == name and a['open']]:
                return
            time.sleep(0.02)
        self.fail('agent %s did not go' % name)

    def test_a_hello_by_pid_is_a_running_programs_not_that_of_an_earlier_one_with_its_id(self):
        pid = 40000 + os.getpid() % 10000
        token = 'earlier-%d' % os.getpid()
        first, sock = self.hello(pid, token)
        self.assertEqual(first, self.ctl.ok('agent_wait', pid=pid)['agent']['agent'])
        sock.close()
        self.wait_gone(first)
        # the earlier program's events stay readable by its launch token; its id
        # may name a newer program already
        self.assertEqual(first, self.ctl.ok('agent_events', launch_token=token)['agent']['agent'])
        self.assertFalse(self.ctl('agent_events', pid=pid)['ok'])
        self.assertFalse(self.ctl.ok('agent_wait', pid=pid, timeout_ms=300)['done'])
        second, _ = self.hello(pid)
        got = self.ctl.ok('agent_wait', pid=pid)
        self.assertTrue(got['done'])
        self.assertEqual(second, got['agent']['agent'])
        self.assertEqual(second, self.ctl.ok('agent_events', pid=pid)['agent']['agent'])


class FakeHelper:
    """Plays a fake client on its line: says hello with a process id and a
    launch token, answers every command, and goes when closed."""

    def __init__(self, port, pid, launch_token=''):
        self.sock = socket.create_connection(('127.0.0.1', port), timeout=10)
        self.file = self.sock.makefile('rb')
        hello = {'cmd': 'agent_hello', 'kind': 'fake_client', 'pid': pid, 'hwnd': 70000}
        if launch_token:
            hello['launch_token'] = launch_token
        self.sock.sendall((json.dumps(hello) + '\n').encode())
        self.name = json.loads(self.file.readline())['agent']
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        try:
            for line in self.file:
                cmd = json.loads(line)
                self.sock.sendall((json.dumps({'re': cmd['id'], 'ok': True}) + '\n').encode())
        except (OSError, ValueError):
            pass

    def close(self):
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass                      # closed already
        self.sock.close()


class AgentLookupTest(LobbyProgramCase):
    """A helper program is found by the token of its start, or by its process id
    only while it is connected and said hello after the start of that id: Wine
    gives a process id to another process soon after its own has ended."""

    _pids = iter(range(930001, 940000))

    def helper(self, pid, token=''):
        h = FakeHelper(self.port, pid, token)
        self.addCleanup(h.close)
        return h

    def gone(self, helper):
        helper.close()
        self.assertTrue(self.ctl.ok('agent_wait', agent=helper.name, event='gone')['done'])

    def test_a_gone_agent_with_a_reused_pid_is_not_taken(self):
        pid = next(self._pids)
        earlier = self.helper(pid)
        self.assertEqual(earlier.name, self.ctl.ok('agent_wait', pid=pid)['agent']['agent'])
        self.gone(earlier)
        # A wait for the program that gets the id next does not end at the one gone.
        self.assertFalse(self.ctl.ok('agent_wait', pid=pid, timeout_ms=300)['done'])
        for cmd, fields in (('agent_cmd', {'do': 'gamewnd'}), ('agent_events', {})):
            with self.subTest(cmd):
                answer = self.ctl(cmd, pid=pid, **fields)
                self.assertFalse(answer['ok'], answer)
                self.assertIn('no agent', answer['error'])
        later = self.helper(pid)
        got = self.ctl.ok('agent_wait', pid=pid)
        self.assertEqual(later.name, got['agent']['agent'])
        self.assertTrue(got['agent']['open'])
        self.assertEqual(later.name, self.ctl.ok('agent_events', pid=pid)['agent']['agent'])

    def test_a_launch_is_found_by_its_token_not_by_an_earlier_hello_of_its_pid(self):
        pid = next(self._pids)
        # One of the id whose end the hub has not heard of yet.
        earlier = self.helper(pid)
        self.program.next_pid = pid
        first = self.ctl.ok('lobby_launch')
        second = self.ctl.ok('lobby_launch')
        token = first['launch_token']
        self.assertTrue(token)
        self.assertNotEqual(token, second['launch_token'])
        sent = [c for c in self.program.commands if c.get('do') == 'launch']
        self.assertEqual([token, second['launch_token']], [c['launch_token'] for c in sent[-2:]])
        self.assertFalse(self.ctl.ok('agent_wait', pid=pid, timeout_ms=300)['done'],
                         'it said hello before the launch')
        self.assertFalse(self.ctl.ok('agent_wait', launch_token=token, timeout_ms=300)['done'])
        started = self.helper(pid, token)
        got = self.ctl.ok('agent_wait', launch_token=token)
        self.assertEqual(started.name, got['agent']['agent'])
        self.assertEqual(token, got['agent']['launch_token'])
        self.assertEqual(started.name, self.ctl.ok('agent_wait', pid=pid)['agent']['agent'])
        # Its token still finds it once it has gone, with what it reported.
        self.gone(started)
        self.gone(earlier)
        got = self.ctl.ok('agent_wait', launch_token=token, event='gone')
        self.assertTrue(got['done'])
        self.assertEqual(started.name, got['agent']['agent'])
        self.assertFalse(self.ctl.ok('agent_wait', launch_token='', timeout_ms=100)['done'])

    def test_a_copy_started_through_a_helper_marks_its_pid(self):
        pid, copy = next(self._pids), next(self._pids)
        parent = self.helper(pid)
        earlier = self.helper(copy)       # the id the copy will get, still connected
        answer = self.ctl.ok('agent_cmd', agent=parent.name, do='relaunch')
        self.assertNotIn('pid', answer)   # this helper starts nothing
        self.assertEqual(earlier.name, self.ctl.ok('agent_wait', pid=copy)['agent']['agent'])
        self.program.next_pid = copy
        self.ctl.ok('lobby_launch')
        self.assertFalse(self.ctl.ok('agent_wait', pid=copy, timeout_ms=300)['done'])
