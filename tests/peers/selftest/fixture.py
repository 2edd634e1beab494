"""One set of peers for the self-tests of this process, started with the
launcher in a folder of its own and stopped at exit."""

import atexit
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PEERS = os.path.join(HERE, 'peers.py')
KEY = '8f3a61c20d9e47b5a1c6e03f72b9d814'     # the self-tests' own key

_info = None


def peers():
    global _info
    if _info is None:
        state = tempfile.mkdtemp(prefix='dorq-peers-selftest-')
        r = subprocess.run([sys.executable, PEERS, 'start', '--state', state, '--key', KEY,
                            '--max-life', '600'], capture_output=True, text=True)
        if r.returncode != 0:
            raise RuntimeError('peers did not start:\n' + r.stdout + r.stderr)
        atexit.register(_stop, state)
        with open(os.path.join(state, 'peers.json')) as f:
            _info = json.load(f)
        _info['state'] = state
    return _info


def _stop(state):
    subprocess.run([sys.executable, PEERS, 'stop', '--state', state], capture_output=True)
    shutil.rmtree(state, ignore_errors=True)


class PeersCase(unittest.TestCase):
    """A test against the shared peers: their settings, a control channel of
    its own, and the clients it connects (closed at the end)."""

    client_class = None          # the Client class connect() makes; Client when None

    def setUp(self):
        from peerlib.client import Client, Control
        self.info = peers()
        self.key = bytes.fromhex(self.info['key'])
        self.greeting = bytes.fromhex(self.info['greeting'])
        self.ctl = Control(self.info['control_port'])
        self.clients = []
        self._client_class = self.client_class or Client

    def tearDown(self):
        for c in self.clients:
            c.close()
        self.ctl.close()

    def connect(self, port, greet=True):
        c = self._client_class.connect(port, self.key)
        self.clients.append(c)
        if greet:
            self.assertEqual(c.greeting(len(self.greeting)), self.greeting)
        return c
