#!/usr/bin/env bash
# Developer's loop: builds both builds in folders of one's own and runs the tests
# whose names match a pattern, under Wine on a private display.
#   tools/dev.sh NAME [PATTERN]     e.g. tools/dev.sh rules 'rules'
set -euo pipefail
name=${1:?name of your build folders}; pattern=${2:-.}
here="$(cd "$(dirname "$0")/.." && pwd)"
export DORQ_BUILD_WIN="$here/build/$name-win"
export DORQ_BUILD_WIN64="$here/build/$name-win64"
export DORQ_BUILD_NATIVE="$here/build/$name-native"
# A Wine prefix of one's own: ending its wineserver never touches another run.
export DORQ_WINEPREFIX="$here/build/$name-wineprefix"
source "$(dirname "$0")/env.sh"
build_both
trap stop_display EXIT
run_tests -R "$pattern"
