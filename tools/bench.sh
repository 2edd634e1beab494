#!/usr/bin/env bash
# Builds both builds and prints the benchmark figures (native, then Windows under Wine).
set -euo pipefail
source "$(dirname "$0")/env.sh"
configure_win && cmake --build "$build_win" --target core_bench
configure_native && cmake --build "$build_native" --target core_bench
ensure_prefix
"$build_native/tools/bench/core_bench" "$@"
wine "$build_win/tools/bench/core_bench.exe" "$@"
