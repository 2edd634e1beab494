#!/usr/bin/env bash
# Builds net_bench and runs it under Wine against freshly started test peers.
#   tools/bench/net_bench.sh [BUILD-DIR] [ROUNDS] [PUSHES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../env.sh"
build_windows --target net_bench
build=${1:-$build_run}
state=$(mktemp -d)
/usr/bin/python3 "$top/tests/peers/peers.py" start --state "$state" >/dev/null
ensure_prefix
start_display
trap '/usr/bin/python3 "$top/tests/peers/peers.py" stop --state "$state" >/dev/null 2>&1 || true; stop_display; rm -rf "$state"' EXIT
DORQ_PEERS="Z:${state//\//\\}\\peers.ini" run_wine "$build/tools/bench/net_bench.exe" "${2:-2000}" "${3:-5000}"
