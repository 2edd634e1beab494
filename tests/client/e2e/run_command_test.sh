#!/usr/bin/env bash
# The README's run command, headless, for one game: in a Wine prefix and on an Xvfb
# display of its own (so that nothing of the other tests sees its lobby or its
# windows), with the build under test. It must end after the game with the score
# sheet printed, leaving screenshots that are not all the same picture.
#   run_command_test.sh BUILD_DIR PREFIX_DIR
set -euo pipefail
build=${1:?build folder}; prefix=${2:?prefix folder}
top="$(cd "$(dirname "$0")/../../.." && pwd)"
export DORQ_BUILD_WIN="$build" DORQ_BUILD_WIN64="$build" DORQ_WINEPREFIX="$prefix"
unset DISPLAY
shots="$build/run-command-shots"
out="$build/run-command.log"
status=0
bash "$top/tools/run.sh" --headless --no-build --shots "$shots" >"$out" 2>&1 || status=$?
cat "$out"
[ "$status" -eq 0 ] || { echo "run command failed ($status)"; exit 1; }
grep -q "the score sheet says" "$out" || { echo "no score sheet was printed"; exit 1; }
n=$(ls "$shots"/*.png 2>/dev/null | wc -l)
distinct=$(md5sum "$shots"/*.png | cut -d' ' -f1 | sort -u | wc -l)
echo "$n screenshots, $distinct different"
[ "$n" -ge 3 ] || { echo "too few screenshots"; exit 1; }
[ "$distinct" -ge 2 ] || { echo "the screenshots are all the same"; exit 1; }
