#!/usr/bin/python3
"""Sends control commands to a hub (peers.py, gameserver.py) from a shell
script, one connection for all of them, and prints each answer on a line.

  ctl.py PORT '{"cmd":"new_lobby",...,"keep":true}' '{"cmd":"lobby_wait",...}'

Exits 1 when an answer is not ok (after printing it), 2 when the hub cannot be
reached. Objects made on this connection end with it unless they are kept
("keep": true for a lobby).
"""

import json
import os
import socket
import sys


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    try:
        conn = socket.create_connection(('127.0.0.1', int(argv[0])), timeout=10)
    except (OSError, ValueError) as e:
        print('ctl: cannot reach the hub: %s' % e, file=sys.stderr)
        return 2
    reader = conn.makefile('rb')
    status = 0
    for text in argv[1:]:
        # Commands are UTF-8 whatever the locale (the scripts run under a GBK one).
        text = os.fsencode(text).decode('utf-8', 'replace')
        try:
            command = json.loads(text)
        except ValueError as e:
            print('ctl: not JSON: %s' % e, file=sys.stderr)
            return 1
        conn.settimeout(max(10.0, command.get('timeout_ms', 0) / 1000 + 30))
        conn.sendall((json.dumps(command) + '\n').encode())
        line = reader.readline()
        if not line:
            print('ctl: the hub closed the connection', file=sys.stderr)
            return 2
        print(line.decode().rstrip('\n'))
        if not json.loads(line).get('ok'):
            status = 1
    conn.close()
    return status


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
