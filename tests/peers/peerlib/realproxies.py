"""Real proxies from Debian packages, configured for loopback and started as
children of the peers' runner: a SOCKS4/SOCKS5 server without
authentication, a SOCKS5 server with user name and password, and an HTTP
CONNECT proxy with Basic authentication.

Each runs in the foreground in a session of its own, so that the whole
process group can be ended, and dies with the runner (parent-death signal).
"""

import ctypes
import os
import shutil
import signal
import socket
import subprocess
import time

PR_SET_PDEATHSIG = 1


def free_port():
    s = socket.socket()
    s.bind(('127.0.0.1', 0))
    port = s.getsockname()[1]
    s.close()
    return port


def listening(port):
    try:
        with socket.create_connection(('127.0.0.1', port), timeout=0.5):
            return True
    except OSError:
        return False


def _die_with_parent():
    os.setsid()
    try:
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
    except Exception:
        pass


class RealProxy:
    """One proxy program. start() returns once it listens, or raises."""

    name = ''
    program = ''

    def __init__(self, state_dir, **settings):
        self.dir = state_dir
        self.settings = settings
        self.proc = None
        self.port = 0

    def available(self):
        return shutil.which(self.program) is not None or os.path.exists(self.program)

    def command(self, port):
        raise NotImplementedError

    def start(self, attempts=3, wait_s=10.0):
        if not self.available():
            raise RuntimeError('%s is not installed' % self.program)
        last = ''
        for _ in range(attempts):
            port = free_port()
            cmd = self.command(port)
            log = open(os.path.join(self.dir, self.name + '.out'), 'ab')
            self.proc = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=log,
                                         stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)
            log.close()
            deadline = time.monotonic() + wait_s
            while time.monotonic() < deadline:
                if self.proc.poll() is not None:
                    break
                if listening(port):
                    self.port = port
                    return self
                time.sleep(0.05)
            last = 'exit code %s' % self.proc.poll()
            self.stop()
        raise RuntimeError('%s did not start (%s); see %s.out' % (self.name, last, self.name))

    def stop(self):
        if self.proc is None:
            return
        if self.proc.poll() is None:
            # the main process first, so that it can end and reap its children
            try:
                self.proc.terminate()
            except ProcessLookupError:
                pass
            try:
                self.proc.wait(3)
            except subprocess.TimeoutExpired:
                pass
        try:
            os.killpg(self.proc.pid, signal.SIGKILL)   # children left in the group
        except (ProcessLookupError, PermissionError):
            pass
        try:
            self.proc.wait(3)
        except subprocess.TimeoutExpired:
            pass
        self.proc = None


class Dante(RealProxy):
    """SOCKS4 and SOCKS5, no authentication; it does not speak SOCKS4A."""
    name = 'dante'
    program = '/usr/sbin/danted'

    def command(self, port):
        conf = os.path.join(self.dir, 'danted.conf')
        users = ''
        if os.geteuid() == 0:
            users = 'user.privileged: root\nuser.unprivileged: nobody\n'
        with open(conf, 'w') as f:
            f.write('logoutput: %s\n' % os.path.join(self.dir, 'danted.log')
                    + 'internal: 127.0.0.1 port = %d\n' % port
                    + 'external: 127.0.0.1\n'
                    + 'clientmethod: none\nsocksmethod: none\n' + users
                    + 'client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n'
                    + 'socks pass { from: 127.0.0.0/8 to: 127.0.0.0/8 protocol: tcp }\n'
                    + 'socks block { from: 0.0.0.0/0 to: 0.0.0.0/0 }\n')
        return [self.program, '-f', conf, '-p', os.path.join(self.dir, 'danted.pid')]


class Microsocks(RealProxy):
    """SOCKS5 with user name and password; a wrong password is refused."""
    name = 'microsocks'
    program = 'microsocks'

    def command(self, port):
        return [shutil.which(self.program) or self.program, '-i', '127.0.0.1', '-p', str(port),
                '-u', self.settings['user'], '-P', self.settings['password']]


class Tinyproxy(RealProxy):
    """HTTP CONNECT with Basic authentication, only to the listed ports."""
    name = 'tinyproxy'
    program = 'tinyproxy'

    def command(self, port):
        conf = os.path.join(self.dir, 'tinyproxy.conf')
        lines = ['Port %d' % port, 'Listen 127.0.0.1', 'Timeout 60',
                 'PidFile "%s"' % os.path.join(self.dir, 'tinyproxy.pid'),
                 'LogFile "%s"' % os.path.join(self.dir, 'tinyproxy.log'),
                 'LogLevel Info', 'MaxClients 64', 'Allow 127.0.0.1',
                 'DisableViaHeader Yes',
                 'BasicAuth %s %s' % (self.settings['user'], self.settings['password'])]
        if os.geteuid() == 0:
            lines[0:0] = ['User nobody', 'Group nogroup']
        lines += ['ConnectPort %d' % p for p in self.settings['connect_ports']]
        with open(conf, 'w') as f:
            f.write('\n'.join(lines) + '\n')
        return [shutil.which(self.program) or self.program, '-d', '-c', conf]
