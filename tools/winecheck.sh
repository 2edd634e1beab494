#!/usr/bin/env bash
# Runs a Windows program under Wine with the heap checked and exceptions reported, and
# fails when the program, or any program it starts, logs a fault that Wine would
# otherwise swallow.
#   winecheck.sh LOADER PROGRAM [ARGS...]     LOADER: wine, /usr/lib/wine/wine64...
#
# Under Wine an exception inside a window procedure called back from the system is only
# logged ("KiUserCallbackDispatcher ignoring exception") and the program goes on, so a
# use of a freed object can pass every check of a test. Here Wine fills freed heap
# blocks and checks the heap's own records (warn+heap), and reports exceptions (err+seh)
# and memory faults (err+virtual). Programs started by the program inherit both the
# settings and this script's standard error, so their faults are seen here too.
#
# The program's standard output is untouched; its standard error passes through a
# filter that marks each fault line with "winecheck:" and counts them (one fault can
# cascade into thousands of heap reports: only the first 30 are shown). The status is
# the program's own when it failed, otherwise 1 when any fault was logged.
#   DORQ_WINE_CHECK=no            runs the program plainly (WINEDEBUG as it is)
#   DORQ_WINE_CHECK_CHANNELS=...  the channels added to WINEDEBUG (default below)
set -u
loader=${1:?the Wine loader}; shift
[ $# -gt 0 ] || { echo "winecheck: no program to run" >&2; exit 2; }
if [ "${DORQ_WINE_CHECK:-yes}" = no ]; then exec "$loader" "$@"; fi

channels=${DORQ_WINE_CHECK_CHANNELS:-err+seh,err+virtual,warn+heap,err+heap}
export WINEDEBUG="${WINEDEBUG:--all},$channels"

# Faults: a swallowed or unhandled exception, a page fault, a report of Wine's
# exception and memory code, and every heap error. Wine's debug lines start with the
# thread id ("0108:err:seh:..."); the crash reports of Wine and of its debugger do not.
filter() {
  awk -v program="$1" '
    function fault(line) {
      faults++
      if (faults <= 30) print "winecheck: " line
      fflush()
    }
    /ignoring exception|[Uu]nhandled (exception|page fault|stack overflow)|[Pp]age fault on/ { fault($0); next }
    /^[0-9a-f][0-9a-f][0-9a-f][0-9a-f]*:(err|warn):(seh|virtual|heap):/ { fault($0); next }
    { print; fflush() }
    END {
      if (faults > 30) print "winecheck: ... " (faults - 30) " more fault lines"
      if (faults > 0) {
        print "winecheck: " program " (or a program it started) logged " faults " fault line(s) under Wine"
        exit 1
      }
    }'
}

# The program's standard error goes through the filter, its standard output straight
# on. The program runs in the background so that a signal to this script (a test's
# time-out, Ctrl-C) reaches it.
work=$(mktemp -d "${TMPDIR:-/tmp}/winecheck.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkfifo "$work/stderr"
filter "$(basename "$1")" <"$work/stderr" >&2 &
filter_pid=$!
"$loader" "$@" <&0 2>"$work/stderr" &
program_pid=$!
trap 'kill -TERM "$program_pid" 2>/dev/null' TERM INT HUP
while :; do
  status=0
  wait "$program_pid" || status=$?
  kill -0 "$program_pid" 2>/dev/null || break
done
faulted=0
wait "$filter_pid" || faulted=$?
if [ "$status" -ne 0 ]; then exit "$status"; fi
[ "$faulted" -eq 0 ] || exit 1
exit 0
