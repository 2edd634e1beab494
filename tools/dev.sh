#!/usr/bin/env bash
# Developer's loop: builds both builds in folders of one's own and runs the tests
# whose names match a pattern, under Wine on a private display.
#   tools/dev.sh NAME [PATTERN]     e.g. tools/dev.sh rules 'rules'
set -euo pipefail
name=${1:?name of your build folders}; pattern=${2:-.}
export DORQ_BUILD_WIN="$(cd "$(dirname "$0")/.." && pwd)/build/$name-win"
export DORQ_BUILD_NATIVE="$(cd "$(dirname "$0")/.." && pwd)/build/$name-native"
# A Wine prefix of one's own: ending its wineserver never touches another run.
export WINEPREFIX="$(cd "$(dirname "$0")/.." && pwd)/build/$name-wineprefix"
source "$(dirname "$0")/env.sh"
configure_win
cmake --build "$build_win"
configure_native
cmake --build "$build_native"
ensure_prefix
start_display
trap stop_display EXIT
status=0
ctest --test-dir "$build_native" --output-on-failure -j8 -R "$pattern" || status=1
ctest --test-dir "$build_win" --output-on-failure -j8 -R "$pattern" || status=1
exit $status
