#!/usr/bin/env bash
# The tests' Wine wrapper fails a program that logs a fault, its own or a child's,
# and passes a clean one with its own status and output.
#   winecheck_test.sh RUNNER... PROBE     RUNNER: the tests' emulator command
set -u
probe=${!#}
runner=("${@:1:$#-1}")
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
failed=0

# name | probe arguments | status: 0, a number, or "fails" (any but 0) | text on stderr
cases=(
  "a clean window round|clean|0|"
  "the program's own failing status|status 3|3|"
  "an exception in a window procedure|wndproc|fails|winecheck: .*KiUserCallbackDispatcher ignoring exception"
  "a block freed twice|double-free|fails|winecheck: .*:heap:"
  "a crash|crash|fails|winecheck: .*Unhandled page fault"
  "a child's exception in a window procedure|child wndproc|fails|winecheck: .*ignoring exception"
  "a child's crash|child crash|fails|winecheck: .*Unhandled page fault"
  "a child's block freed twice|child double-free|fails|winecheck: .*:heap:"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name args want text <<<"$row"
  status=0
  # shellcheck disable=SC2086
  "${runner[@]}" "$probe" $args >"$out" 2>"$err" || status=$?
  why=
  case $want in
    fails) [ "$status" -ne 0 ] || why="ended with 0" ;;
    *) [ "$status" -eq "$want" ] || why="ended with $status instead of $want" ;;
  esac
  if [ -n "$text" ] && ! grep -q -- "$text" "$err"; then why="$why${why:+; }no line matching '$text'"; fi
  if [ "$want" = fails ] && ! grep -q "winecheck: .*logged [0-9]* fault line" "$err"; then
    why="$why${why:+; }no summary of the faults"
  fi
  if [ "$want" = 0 ] && grep -q "winecheck:" "$err"; then why="$why${why:+; }a fault reported"; fi
  if [ "$args" = clean ] && ! grep -q "^window round done" "$out"; then why="$why${why:+; }its standard output lost"; fi
  if [ -n "$why" ]; then
    echo "FAIL  $name: $why"
    echo "  --- stderr:"; sed 's/^/  /' "$err" | head -40
    failed=1
  else
    echo "ok    $name"
  fi
done
exit $failed
