#!/usr/bin/env bash
# Plays a game of shuang kou: builds the client, lays out the lobby installation,
# starts the test game server with three bots and a local web server for the advert,
# banner, rules and notice pages, starts the test lobby and has it start the client
# at the table under Wine.
#
#   tools/run.sh [--headless] [--shots DIR] [--games N] [--no-build]
#
# On the user's X display ($DISPLAY) a person plays the seat at the bottom; the run
# ends when the client ends (or with Ctrl-C). Without a display (or with --headless)
# it runs on a private Xvfb display: the end-to-end tests' driver plays the bottom
# seat through the client's window, a screenshot is saved every few seconds into
# DIR (build/run-shots by default), and the run ends after one game (or N) with the
# score sheet's result printed. --no-build takes the build as it is (the tests' run).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/env.sh"

headless=auto
shots="$top/build/run-shots"
games=1
build=yes
shot_every=${DORQ_SHOT_SECONDS:-3}
while [ $# -gt 0 ]; do
  case "$1" in
    --headless) headless=yes ;;
    --shots) shots="$2"; shift ;;
    --games) games="$2"; shift ;;
    --no-build) build=no ;;
    -h|--help) sed -n '2,15p' "$0"; exit 0 ;;
    *) echo "run: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
if [ "$headless" = auto ]; then
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then headless=no; else headless=yes; fi
fi

py=/usr/bin/python3
# A fresh machine gets the test command's set-up first (packages, Wine, libraries).
if [ "$build" = yes ] && ! command -v i686-w64-mingw32-g++-posix >/dev/null 2>&1 || ! command -v wine >/dev/null 2>&1 ||
   ! "$py" -c 'import cryptography' 2>/dev/null; then
  "$top/tools/setup.sh"
fi
if [ "$build" = yes ]; then
  echo "== building the client, the test lobby and the driver"
  build_windows --target dorq Roomdeck FakeClient qdcardres share_pictures PlayDriver >/dev/null
fi
ensure_prefix

mkdir -p "$top/build"
work=$(mktemp -d "$top/build/run.XXXXXX")
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  "$wineserver_bin" -k >/dev/null 2>&1 || true
  if [ "$headless" = yes ]; then stop_display; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ "$headless" = yes ]; then
  start_display
  echo "== headless on Xvfb $DISPLAY; screenshots every ${shot_every}s in $shots"
  rm -rf "$shots"
  mkdir -p "$shots"
else
  echo "== on display $DISPLAY"
fi
# The prefix's services start here, with no output of ours held open by them.
"$wineserver_bin" -p
run_wine wineboot </dev/null >/dev/null 2>&1 || true

free_port() { "$py" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
web_port=$(free_port)
"$py" -m http.server --bind 127.0.0.1 --directory "$here/run/web" "$web_port" >"$work/web.log" 2>&1 &
pids+=($!)
web="127.0.0.1:$web_port"

echo "== the lobby installation (web pages on http://$web/)"
bash "$here/install.sh" --allow "$web" >/dev/null
ini="$WINEPREFIX/drive_c/Roomdeck/games/dorq/dorq.ini"
lobby_exe="$WINEPREFIX/drive_c/Roomdeck/Roomdeck.exe"
"$py" -c 'import sys; sys.path.insert(0, sys.argv[1]); from peerlib import inifile
inifile.set_values(sys.argv[2], "WEB", {"SiteRoot": "http://%s/" % sys.argv[3], "ExchangeHost": sys.argv[3]})' \
  "$top/tests/peers" "$ini" "$web"
sed "s/@WEB@/$web/g" "$here/run/roster.json" >"$work/roster.json"

if [ "$headless" = yes ]; then think=0,0,0,0; ready=0; else think=900; ready=1500; fi
"$py" "$top/tests/peers/gameserver.py" --ini "$ini" --port 0 --control-port 0 --roster "$work/roster.json" \
  --think-ms "$think" --ready-ms "$ready" --ready-file "$work/ready.json" >"$work/gameserver.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -f "$work/ready.json" ] && break; sleep 0.1; done
control=$("$py" -c 'import json,sys; print(json.load(open(sys.argv[1]))["control_port"])' "$work/ready.json")
ctl() { "$py" "$top/tests/peers/ctl.py" "$control" "$@"; }

lobby=$(ctl '{"cmd":"new_lobby","server":"main","keep":true,"ini":"'"$ini"'","client":"C:\\Roomdeck\\games\\dorq\\dorq.exe"}' |
  "$py" -c 'import json,sys; print(json.loads(sys.stdin.readline())["lobby"])')
echo "== the test lobby ($lobby) starts the client"
# The lobby's output, and the client's, which it starts, go to lobby.log; a fault that
# Wine logs for either is marked there (tools/winecheck.sh).
run_wine_checked "$lobby_exe" --control "127.0.0.1:$control" --name "$lobby" >"$work/lobby.log" 2>&1 &
pids+=($!)
ctl '{"cmd":"lobby_wait","lobby":"'"$lobby"'","event":"connected","timeout_ms":60000}' >/dev/null
client_pid=$(ctl '{"cmd":"lobby_launch","lobby":"'"$lobby"'"}' |
  "$py" -c 'import json,sys; print(json.loads(sys.stdin.readline())["pid"])')

if [ "$headless" = no ]; then
  echo "== playing: the client is up; close it (the exit button) or press Ctrl-C to stop"
  until ctl '{"cmd":"lobby_wait","lobby":"'"$lobby"'","event":"exited","where":{"pid":'"$client_pid"'},"timeout_ms":60000}' |
      "$py" -c 'import json,sys; sys.exit(0 if json.loads(sys.stdin.readline()).get("done") else 1)'; do :; done
  echo "== the client has ended"
  exit 0
fi

# Headless: the driver plays the bottom seat; a screenshot every few seconds.
(
  n=0
  while :; do
    n=$((n + 1))
    import -window root "$shots/$(printf 'shot-%03d.png' "$n")" 2>/dev/null || true
    sleep "$shot_every"
  done
) &
shooter=$!
pids+=($shooter)
status=0
run_wine_checked "$build_run/tests/client/PlayDriver.exe" --control "127.0.0.1:$control" \
  --pid "$client_pid" --games "$games" --hold-sheet $((shot_every * 1000 + 1000)) || status=$?
kill "$shooter" 2>/dev/null || true
wait "$shooter" 2>/dev/null || true
echo "== $(ls "$shots" | wc -l) screenshots in $shots"
if grep -q '^winecheck:' "$work/lobby.log"; then
  echo "== the lobby or the client logged faults under Wine:"
  grep '^winecheck:' "$work/lobby.log"
  [ "$status" -ne 0 ] || status=1
fi
exit $status
