#!/usr/bin/env bash
# The client's figures under Wine, on a display of its own against freshly started
# test peers: start-up to the entered table beside an empty window program (the
# installation is laid out in this road's prefix first, fresh keys included), and a
# pushed pass to the end of the table's repaint in process, each with its ratio.
#   tools/bench/client_bench.sh [BUILD-DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../env.sh"
build_windows --target startup_bench --target push_bench --target dorq --target Roomdeck --target qdcardres \
  --target share_pictures --target FakeClient
build=${1:-$build_run}
state=$(mktemp -d)
ensure_prefix
start_display
trap '/usr/bin/python3 "$top/tests/peers/peers.py" stop --state "$state" >/dev/null 2>&1 || true; stop_display; rm -rf "$state"' EXIT
bash "$top/tools/install.sh" >/dev/null
# The hub's servers take the installation's server key.
key=$(/usr/bin/python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); from peerlib import inifile; print(inifile.read_key(sys.argv[2], "KEYS", "ServerKey").hex())' \
  "$top/tests/peers" "$WINEPREFIX/drive_c/Roomdeck/games/dorq/dorq.ini")
/usr/bin/python3 "$top/tests/peers/peers.py" start --state "$state" --key "$key" --no-real >/dev/null
"$wineserver_bin" -p
run_wine wineboot </dev/null >/dev/null 2>&1 || true
export DORQ_PEERS="Z:${state//\//\\}\\peers.ini"
run_wine "$build/tools/bench/startup_bench.exe"
run_wine "$build/tools/bench/push_bench.exe"
