#!/usr/bin/python3
"""Starts and stops the test peers: the scripted message server and proxy
(one hub process with a control channel) and the real proxies.

  peers.py start --state DIR [--key HEX]   start in the background, wait until
                                           everything listens, write
                                           DIR/peers.json and DIR/peers.ini
  peers.py stop --state DIR                end them all
  peers.py run --state DIR [--key HEX]     the same in the foreground (what
                                           start runs in the background)

Run it with /usr/bin/python3: it needs only Debian's python3 and
python3-cryptography, and the proxies from the dante-server, microsocks and
tinyproxy packages.
"""

import argparse
import asyncio
import json
import os
import secrets
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from peerlib import realproxies                      # noqa: E402
from peerlib.hub import Hub                          # noqa: E402
from peerlib.server import DEFAULT_GREETING          # noqa: E402

ALIAS = 'dorq-server.invalid'    # a name that only the scripted proxy resolves


def state_files(state):
    return os.path.join(state, 'peers.json'), os.path.join(state, 'peers.ini')


def write_atomic(path, text):
    tmp = path + '.tmp'
    with open(tmp, 'w', newline='\n') as f:
        f.write(text)
    os.replace(tmp, path)


def ini_text(info):
    lines = ['; test peers, written by tests/peers/peers.py; removed by peers.py stop']
    for k, v in info.items():
        if isinstance(v, list):
            v = ','.join(str(x) for x in v)
        elif isinstance(v, dict):
            continue
        lines.append('%s=%s' % (k, v))
    return '\r\n'.join(lines) + '\r\n'


def become_subreaper():
    """Orphaned grandchildren (a proxy's workers whose parent ended first)
    come to this process instead of init, so that it can reap them."""
    try:
        import ctypes
        ctypes.CDLL(None, use_errno=True).prctl(36, 1)     # PR_SET_CHILD_SUBREAPER
    except Exception:
        pass


def reap_orphans(wait_s=5.0):
    deadline = time.monotonic() + wait_s
    while time.monotonic() < deadline:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            time.sleep(0.02)


async def run(args):
    state = os.path.abspath(args.state)
    os.makedirs(state, exist_ok=True)
    key = bytes.fromhex(args.key) if args.key else secrets.token_bytes(16)
    logf = open(os.path.join(state, 'hub.log'), 'a')

    def log(text):
        logf.write('%s %s\n' % (time.strftime('%H:%M:%S'), text))
        logf.flush()

    become_subreaper()
    hub = Hub(key, pool_size=args.pool, aliases={ALIAS: '127.0.0.1'}, log=log)
    await hub.start()
    info = {
        'host': '127.0.0.1',
        'key': key.hex(),
        'server_port': hub.servers['main'].port,
        'control_port': hub.control_port,
        'greeting': DEFAULT_GREETING.hex(),
        'proxy_port': hub.proxies['proxy'].port,
        'proxy_alias': ALIAS,
        'pool_ports': hub.pool_ports(),
        'runner_pid': os.getpid(),
    }
    users = {
        'microsocks_user': 'ms' + secrets.token_hex(3),
        'microsocks_password': secrets.token_hex(6),
        'tinyproxy_user': 'tp' + secrets.token_hex(3),
        'tinyproxy_password': secrets.token_hex(6),
    }
    real = []
    if not args.no_real:
        candidates = [
            realproxies.Dante(state),
            realproxies.Microsocks(state, user=users['microsocks_user'],
                                   password=users['microsocks_password']),
            realproxies.Tinyproxy(state, user=users['tinyproxy_user'],
                                  password=users['tinyproxy_password'],
                                  connect_ports=[info['server_port']] + hub.pool_ports()),
        ]
        for p in candidates:
            try:
                p.start()
                real.append(p)
                info[p.name + '_port'] = p.port
                info[p.name + '_pid'] = p.proc.pid
            except RuntimeError as e:
                info[p.name + '_port'] = 0
                info[p.name + '_error'] = str(e)
                log(str(e))
        info.update(users)
    json_path, ini_path = state_files(state)
    write_atomic(ini_path, ini_text(info))
    write_atomic(json_path, json.dumps(info, indent=2) + '\n')
    log('ready: %s' % json.dumps(info))

    loop = asyncio.get_running_loop()
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        loop.add_signal_handler(sig, hub.stopping.set)
    try:
        await asyncio.wait_for(hub.stopping.wait(), args.max_life)
    except asyncio.TimeoutError:
        log('maximum life of %d s reached' % args.max_life)
    log('stopping')
    hub.shutdown()
    for p in real:
        p.stop()
    reap_orphans()
    for path in (json_path, ini_path):
        try:
            os.remove(path)
        except FileNotFoundError:
            pass
    logf.close()


def _cmdline(pid):
    try:
        with open('/proc/%d/cmdline' % pid, 'rb') as f:
            return f.read().replace(b'\0', b' ').decode('utf-8', 'replace')
    except OSError:
        return ''


def _alive(pid):
    return bool(_cmdline(pid))


def _group_members(pgid):
    """Pids of the living (not zombie) processes of a process group."""
    out = []
    for d in os.listdir('/proc'):
        if not d.isdigit():
            continue
        try:
            with open('/proc/%s/stat' % d) as f:
                stat = f.read()
        except OSError:
            continue
        fields = stat[stat.rindex(')') + 2:].split()
        if fields[0] != 'Z' and int(fields[2]) == pgid:
            out.append(int(d))
    return out


def stop(args, quiet=False):
    state = os.path.abspath(args.state)
    json_path, ini_path = state_files(state)
    try:
        with open(json_path) as f:
            info = json.load(f)
    except (OSError, ValueError):
        if not quiet:
            print('peers: nothing running in %s' % state)
        return 0
    runner = info.get('runner_pid', 0)
    # only processes that are still ours: the runner with this state folder,
    # the proxies with their programs
    if runner and 'peers.py' in _cmdline(runner) and state in _cmdline(runner):
        os.kill(runner, signal.SIGTERM)
        deadline = time.monotonic() + 8
        while _alive(runner) and time.monotonic() < deadline:
            time.sleep(0.05)
        if _alive(runner):
            os.kill(runner, signal.SIGKILL)
    for name, prog in (('dante', 'danted'), ('microsocks', 'microsocks'),
                       ('tinyproxy', 'tinyproxy')):
        pid = info.get(name + '_pid')
        if pid and prog in _cmdline(pid):
            try:
                os.killpg(pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
        # wait until the whole group is gone, children included
        deadline = time.monotonic() + 5
        while pid and _group_members(pid) and time.monotonic() < deadline:
            time.sleep(0.05)
    for path in (json_path, ini_path):
        try:
            os.remove(path)
        except FileNotFoundError:
            pass
    if not quiet:
        print('peers: stopped')
    return 0


def start(args):
    state = os.path.abspath(args.state)
    os.makedirs(state, exist_ok=True)
    stop(args, quiet=True)
    json_path, _ = state_files(state)
    cmd = [sys.executable, os.path.abspath(__file__), 'run', '--state', state,
           '--max-life', str(args.max_life), '--pool', str(args.pool)]
    if args.key:
        cmd += ['--key', args.key]
    if args.no_real:
        cmd += ['--no-real']
    out = open(os.path.join(state, 'runner.log'), 'ab')
    proc = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                            start_new_session=True, close_fds=True)
    out.close()
    deadline = time.monotonic() + 40
    while time.monotonic() < deadline:
        if os.path.exists(json_path):
            with open(json_path) as f:
                info = json.load(f)
            missing = [k for k in info if k.endswith('_error')]
            for k in missing:
                print('peers: %s' % info[k])
            print('peers: running in %s (control port %d)' % (state, info['control_port']))
            return 0
        if proc.poll() is not None:
            break
        time.sleep(0.05)
    print('peers: the runner did not come up; its log:')
    try:
        with open(os.path.join(state, 'runner.log'), errors='replace') as f:
            print(f.read()[-4000:])
    except OSError:
        pass
    if proc.poll() is None:
        os.killpg(proc.pid, signal.SIGKILL)
    return 1


def main(argv=None):
    ap = argparse.ArgumentParser(description='test peers of the network tests')
    ap.add_argument('action', choices=['start', 'stop', 'run'])
    ap.add_argument('--state', required=True, help='folder for peers.json, peers.ini and logs')
    ap.add_argument('--key', help='AES-128 key of the server, 32 hex digits (default: random)')
    ap.add_argument('--max-life', type=int, default=3600,
                    help='seconds after which the peers end by themselves')
    ap.add_argument('--pool', type=int, default=24, help='private server ports reserved')
    ap.add_argument('--no-real', action='store_true', help='do not start the real proxies')
    args = ap.parse_args(argv)
    if args.key:
        try:
            if len(bytes.fromhex(args.key)) not in (16, 24, 32):
                raise ValueError
        except ValueError:
            ap.error('--key takes 16, 24 or 32 bytes of hex')
    if args.action == 'start':
        return start(args)
    if args.action == 'stop':
        return stop(args)
    asyncio.run(run(args))
    return 0


if __name__ == '__main__':
    sys.exit(main())
