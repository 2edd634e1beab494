#!/usr/bin/python3
"""The game server on its own: one table with bot players, listening on
127.0.0.1, with the control channel beside it for tests and the test lobby.

  gameserver.py --ini PATH/dorq.ini [--port 31124] [--roster FILE] [--seed N]
                [--think-ms MS[,MS,MS,MS]] [--ready-ms MS[,...]] [--turn-seconds S]
                [--auto-limit N] [--clients 0,2] [--control-port P] [--ready-file F]

The AES key is the client's: section KEYS, key ServerKey of the given
dorq.ini (or --key HEX). --port 0 takes a free port; --ready-file gets
{"port", "control_port", "pid"} once both listen. It runs until it is sent
SIGTERM or SIGINT (or --max-life seconds pass). Run it with /usr/bin/python3.
"""

import argparse
import asyncio
import json
import os
import signal
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from peerlib.game import GameServerInstance          # noqa: E402
from peerlib import inifile                          # noqa: E402
from peerlib.hub import Hub                          # noqa: E402
from peerlib.roster import Roster                    # noqa: E402
from peerlib.table import Config                     # noqa: E402

DEFAULT_PORT = 31124


def read_ini_key(path, section='KEYS', name='ServerKey'):
    return inifile.read_value(path, section, name)


def parse_key(text, where):
    try:
        key = bytes.fromhex(text)
    except (TypeError, ValueError):
        key = b''
    if len(key) != 16:
        raise SystemExit('gameserver: %s is not 32 hex digits' % where)
    return key


def per_chair(text):
    """"800" or "0,800,800,800"; "-" holds that chair."""
    items = [None if x.strip() == '-' else int(x) for x in text.split(',')]
    if len(items) == 1:
        return items[0]
    if len(items) != 4:
        raise argparse.ArgumentTypeError('one value or four, comma-separated')
    return items


async def serve(args, key, roster, config):
    hub = Hub(key, pool_size=0)
    game = GameServerInstance('main', key, roster, config)
    await hub.start(main=game, main_port=args.port, control_port=args.control_port, proxy=False)
    info = {'port': game.port, 'control_port': hub.control_port, 'pid': os.getpid()}
    if args.ready_file:
        tmp = args.ready_file + '.tmp'
        with open(tmp, 'w') as f:
            json.dump(info, f)
        os.replace(tmp, args.ready_file)
    print('gameserver: table on 127.0.0.1:%d, control channel on 127.0.0.1:%d'
          % (info['port'], info['control_port']), flush=True)
    loop = asyncio.get_running_loop()
    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, hub.stopping.set)
    try:
        await asyncio.wait_for(hub.stopping.wait(), args.max_life or None)
    except asyncio.TimeoutError:
        pass
    hub.shutdown()


def main(argv=None):
    ap = argparse.ArgumentParser(description='the game server of one table, with bot players')
    ap.add_argument('--ini', help="the client's dorq.ini: its [KEYS] ServerKey is the AES key")
    ap.add_argument('--key', help='the AES key, 32 hex digits (instead of --ini)')
    ap.add_argument('--port', type=int, default=DEFAULT_PORT, help='0 takes a free port')
    ap.add_argument('--control-port', type=int, default=0)
    ap.add_argument('--roster', help='the table\'s roster (JSON); a built-in one by default')
    ap.add_argument('--seed', type=int, default=None)
    ap.add_argument('--think-ms', type=per_chair, default=None,
                    help='the bots\' think time: one value or four (- holds a bot)')
    ap.add_argument('--ready-ms', type=per_chair, default=None,
                    help='how long a bot waits before it is ready for a game')
    ap.add_argument('--turn-seconds', type=int, default=None)
    ap.add_argument('--auto-limit', type=int, default=None)
    ap.add_argument('--clients', default=None, help='the chairs that are clients, e.g. 0,2')
    ap.add_argument('--ready-file', help='written with the ports once everything listens')
    ap.add_argument('--max-life', type=int, default=0, help='seconds; 0 runs until stopped')
    args = ap.parse_args(argv)
    if bool(args.ini) == bool(args.key):
        ap.error('give the key: --ini PATH/dorq.ini or --key HEX')
    if args.ini:
        text = read_ini_key(args.ini)
        if text is None:
            ap.error('%s has no [KEYS] ServerKey' % args.ini)
        key = parse_key(text, '%s [KEYS] ServerKey' % args.ini)
    else:
        key = parse_key(args.key, '--key')
    roster = Roster.load(args.roster).to_json() if args.roster else None
    config = {}
    for name in ('seed', 'think_ms', 'ready_ms', 'turn_seconds', 'auto_limit'):
        value = getattr(args, name)
        if value is not None:
            config[name] = value
    if args.clients is not None:
        config['clients'] = [int(c) for c in args.clients.split(',') if c.strip()]
    Config(config)                                   # refuse a bad setting before listening
    asyncio.run(serve(args, key, roster, config))
    return 0


if __name__ == '__main__':
    sys.exit(main())
