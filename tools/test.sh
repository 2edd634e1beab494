#!/usr/bin/env bash
# Sets the machine up, builds both builds and runs every test. Non-zero on any failure.
set -euo pipefail
source "$(dirname "$0")/env.sh"

"$top/tools/setup.sh"
configure_win
cmake --build "$build_win"
configure_native
cmake --build "$build_native"
ensure_prefix

start_display
trap stop_display EXIT
status=0
echo "== native tests (AddressSanitizer, UBSan)"
ctest --test-dir "$build_native" --no-tests=error --output-on-failure -j"$(nproc)" || status=1
echo "== Windows tests under Wine"
ctest --test-dir "$build_win" --no-tests=error --output-on-failure -j"$(nproc)" || status=1
exit $status
