#!/usr/bin/python3
"""Lays out, inside a Wine prefix, what the client looks up at start-up, as the
platform's lobby installation would leave it:

  C:\\windows\\system32\\mefa.ini        [SYSTEM] ExePath = the lobby's program
  C:\\Roomdeck\\Roomdeck.exe             the test lobby
  C:\\Roomdeck\\Roomdeck.ini             [PROXY] (direct), [TestLobby] (the tests' own)
  C:\\Roomdeck\\qdcardres.dll            the card pictures
  C:\\Roomdeck\\Share\\Image\\portrait\\  N_0.bmp portraits
  C:\\Roomdeck\\Share\\Image\\face\\      N.bmp emoticons
  C:\\Roomdeck\\Share\\advert\\domain.dat the link allow list, under the domain key
  C:\\Roomdeck\\games\\dorq\\             the client's folder: dorq.ini with [KEYS]
                                      ServerKey, LobbyKey, DomainKey, the client

The three keys are made afresh for every installation (--keep-keys keeps those
of an earlier one); they are written only to dorq.ini, which the game server
(gameserver.py --ini) and the test lobby (new_lobby "ini") read too. A
manifest of the paths (no keys) is written to PREFIX/dorq-install.json.

  install.py --prefix DIR --lobby-exe Roomdeck.exe --cardres qdcardres.dll
             --share DIR [--client dorq.exe] [--client-file FILE ...]
             [--allow HOST[:PORT] ...] [--control HOST:PORT] [--lobby-name NAME]
             [--lobby-dir 'C:\\Roomdeck'] [--keep-keys]
  install.py allow --prefix DIR HOST[:PORT] ...     rewrites domain.dat

Run it with /usr/bin/python3 (it needs python3-cryptography).
"""

import argparse
import json
import os
import secrets
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

from peerlib import inifile, roster        # noqa: E402

GAME_SUBDIR = 'games\\dorq'
MANIFEST = 'dorq-install.json'
RECORD = 64
DEFAULT_ALLOW = ['127.0.0.1', 'localhost']
KEY_NAMES = ('ServerKey', 'LobbyKey', 'DomainKey')


class InstallError(Exception):
    pass


def linux_of(prefix, windows_path):
    """The Linux path of a C:\\ path inside the prefix."""
    if len(windows_path) < 3 or windows_path[1:3] != ':\\' or windows_path[0].lower() != 'c':
        raise InstallError('only paths on drive C: are laid out: %r' % windows_path)
    return os.path.join(prefix, 'drive_c', *[p for p in windows_path[3:].split('\\') if p])


def system_folders(prefix):
    """The folders that GetSystemDirectory names for programs of either width."""
    windows = os.path.join(prefix, 'drive_c', 'windows')
    out = [os.path.join(windows, 'system32')]
    if os.path.isdir(os.path.join(windows, 'syswow64')):
        out.append(os.path.join(windows, 'syswow64'))
    return out


def put_file(source, target):
    """Copies a file beside its target first, then moves it over, so that a
    program still running from the old file keeps its own."""
    os.makedirs(os.path.dirname(target), exist_ok=True)
    tmp = target + '.new'
    shutil.copyfile(source, tmp)
    os.replace(tmp, target)


def allow_list(key, hosts):
    """domain.dat: each host lower-cased, zero-filled to 64 bytes and
    enciphered with AES-128-ECB under the domain key."""
    out = b''
    for host in hosts:
        raw = host.strip().lower().encode('ascii')
        if not raw or len(raw) > RECORD:
            raise InstallError('an allowed host has 1 to %d characters: %r' % (RECORD, host))
        out += roster.encipher(key, raw + bytes(RECORD - len(raw)))   # four whole blocks
    return out


def read_keys(ini):
    try:
        return {name: inifile.read_key(ini, 'KEYS', name) for name in KEY_NAMES}
    except ValueError:
        return None


def write_keys(ini, keys):
    inifile.set_values(ini, 'KEYS', {name: keys[name].hex() for name in KEY_NAMES})
    os.chmod(ini, 0o600)


def load_manifest(prefix):
    try:
        with open(os.path.join(prefix, MANIFEST)) as f:
            return json.load(f)
    except (OSError, ValueError):
        raise InstallError('no installation in %s (run install.py first)' % prefix)


def install(args):
    prefix = os.path.abspath(args.prefix)
    if not os.path.isdir(os.path.join(prefix, 'drive_c')):
        raise InstallError('%s is no Wine prefix (no drive_c)' % prefix)
    lobby_dir = args.lobby_dir.rstrip('\\') + '\\'
    game_dir = lobby_dir + GAME_SUBDIR + '\\'
    lobby_exe = lobby_dir + 'Roomdeck.exe'
    roomdeck_ini = lobby_dir + 'Roomdeck.ini'
    dorq_ini = game_dir + 'dorq.ini'
    linux = lambda p: linux_of(prefix, p)      # noqa: E731

    put_file(args.lobby_exe, linux(lobby_exe))
    try:
        os.remove(linux(lobby_dir + 'Roomdeck.log'))    # a new installation, a new log
    except FileNotFoundError:
        pass
    put_file(args.cardres, linux(lobby_dir + 'qdcardres.dll'))
    for kind in ('portrait', 'face'):
        src = os.path.join(args.share, kind)
        names = sorted(n for n in os.listdir(src) if n.lower().endswith('.bmp'))
        if not names:
            raise InstallError('no pictures in %s' % src)
        dst = linux(lobby_dir + 'Share\\Image\\' + kind)
        if os.path.isdir(dst):
            shutil.rmtree(dst)
        for n in names:
            put_file(os.path.join(src, n), os.path.join(dst, n))

    old = read_keys(linux(dorq_ini)) if args.keep_keys else None
    keys = old or {name: secrets.token_bytes(16) for name in KEY_NAMES}
    write_keys(linux(dorq_ini), keys)
    hosts = DEFAULT_ALLOW + list(args.allow or [])
    advert = linux(lobby_dir + 'Share\\advert\\domain.dat')
    os.makedirs(os.path.dirname(advert), exist_ok=True)
    with open(advert, 'wb') as f:
        f.write(allow_list(keys['DomainKey'], hosts))

    client_exe = ''
    if args.client:
        client_exe = game_dir + os.path.basename(args.client)
        put_file(args.client, linux(client_exe))
    extras = []
    for path in args.client_file or []:
        put_file(path, linux(game_dir + os.path.basename(path)))
        extras.append(game_dir + os.path.basename(path))

    inifile.set_values(linux(roomdeck_ini), 'PROXY',
                       {'Need': 0, 'Host': '', 'Port': 1080, 'Sock': 3, 'User': '', 'pwd': ''})
    test = {'ClientFolder': game_dir, 'ClientExe': client_exe,
            'Control': args.control or '', 'Name': args.lobby_name or ''}
    inifile.set_values(linux(roomdeck_ini), 'TestLobby', test)
    for folder in system_folders(prefix):
        inifile.set_values(os.path.join(folder, 'mefa.ini'), 'SYSTEM', {'ExePath': lobby_exe})

    manifest = {
        'prefix': prefix, 'lobby_dir': lobby_dir, 'lobby_exe': lobby_exe,
        'roomdeck_ini': roomdeck_ini, 'client_dir': game_dir, 'client_exe': client_exe,
        'client_files': extras, 'dorq_ini': dorq_ini, 'dorq_ini_linux': linux(dorq_ini),
        'roomdeck_ini_linux': linux(roomdeck_ini), 'lobby_dir_linux': linux(lobby_dir),
        'client_dir_linux': linux(game_dir), 'allowed': hosts,
        'mefa_ini_linux': [os.path.join(f, 'mefa.ini') for f in system_folders(prefix)],
    }
    with open(os.path.join(prefix, MANIFEST), 'w') as f:
        json.dump(manifest, f, indent=2)
        f.write('\n')
    print('install: the lobby in %s, the client\'s folder %s (%s keys)'
          % (lobby_dir, game_dir, 'kept' if old else 'new'))
    return 0


def allow(args):
    prefix = os.path.abspath(args.prefix)
    m = load_manifest(prefix)
    keys = read_keys(m['dorq_ini_linux'])
    if keys is None:
        raise InstallError('the installation has no valid [KEYS] in dorq.ini')
    hosts = DEFAULT_ALLOW + list(args.hosts)
    with open(os.path.join(m['lobby_dir_linux'], 'Share', 'advert', 'domain.dat'), 'wb') as f:
        f.write(allow_list(keys['DomainKey'], hosts))
    m['allowed'] = hosts
    with open(os.path.join(prefix, MANIFEST), 'w') as f:
        json.dump(m, f, indent=2)
        f.write('\n')
    print('install: %d hosts allowed' % len(hosts))
    return 0


def main(argv=None):
    argv = list(sys.argv[1:] if argv is None else argv)
    if argv and argv[0] == 'allow':
        ap = argparse.ArgumentParser(prog='install.py allow')
        ap.add_argument('--prefix', default=os.environ.get('WINEPREFIX'))
        ap.add_argument('hosts', nargs='+')
        run, args = allow, ap.parse_args(argv[1:])
    else:
        ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
        ap.add_argument('--prefix', default=os.environ.get('WINEPREFIX'),
                        help='the Wine prefix (default: $WINEPREFIX)')
        ap.add_argument('--lobby-exe', required=True)
        ap.add_argument('--cardres', required=True)
        ap.add_argument('--share', required=True, help='the pictures: portrait/ and face/')
        ap.add_argument('--client', help="the client's program")
        ap.add_argument('--client-file', action='append', help="more files for the client's folder")
        ap.add_argument('--allow', action='append', help='hosts of the allow list besides 127.0.0.1')
        ap.add_argument('--control', help="the hub's control address for a lobby started bare")
        ap.add_argument('--lobby-name', help='the name that lobby gives the hub')
        ap.add_argument('--lobby-dir', default='C:\\Roomdeck')
        ap.add_argument('--keep-keys', action='store_true')
        run, args = install, ap.parse_args(argv)
    if not args.prefix:
        ap.error('give --prefix (or set WINEPREFIX)')
    try:
        return run(args)
    except (InstallError, OSError) as e:
        print('install: %s' % e, file=sys.stderr)
        return 1


if __name__ == '__main__':
    sys.exit(main())
