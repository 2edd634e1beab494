#!/usr/bin/env bash
# Runs table_bench under Wine on a display of its own: the card table's full paint and
# a click's repaint at both screen sizes, each with its ratio to the floor.
#   tools/bench/table_bench.sh [BUILD-DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../env.sh"
build_windows --target table_bench
build=${1:-$build_run}
ensure_prefix
start_display
trap stop_display EXIT
run_wine "$build/tools/bench/table_bench.exe"
