#!/usr/bin/env bash
# Runs an end-to-end test program in a Wine prefix and on an Xvfb display of its
# own, with the lobby installation laid out there from the build under test: the
# client finds its lobby's windows and boxes only among its own, so the program's
# rows run one after another while other tests run beside it.
#   e2e_prefix.sh BUILD_DIR PREFIX_DIR PROGRAM [ARGS...]
set -euo pipefail
build=${1:?build folder}; prefix=${2:?prefix folder}; shift 2
top="$(cd "$(dirname "$0")/../../.." && pwd)"
export DORQ_BUILD_WIN="$build" DORQ_BUILD_WIN64="$build" DORQ_WINEPREFIX="$prefix"
unset DISPLAY
source "$top/tools/env.sh"
# No sound card here: without Wine's ALSA driver the sounds are silent, not noisy.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winealsa.drv="
ensure_prefix
start_display
trap stop_display EXIT
# The prefix's services start with no output of ours held open by them.
"$wineserver_bin" -p
run_wine wineboot </dev/null >/dev/null 2>&1 || true
bash "$top/tools/install.sh" >/dev/null
status=0
# The program, the lobby it starts and the clients the lobby starts write their Wine
# output to this one standard error: each fault of any of them fails the run.
run_wine_checked "$@" || status=$?
exit $status
