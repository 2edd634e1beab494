#!/bin/sh
# The local web server of the tests that download or navigate.
#   http_fixture.sh start DIR PAGES   makes DIR, lets the script PAGES fill it
#                                     (sh PAGES DIR), serves it on 127.0.0.1 at a
#                                     port the system picks, and writes the port to
#                                     DIR.port, the pid to DIR.pid and every request
#                                     to DIR.log (so a test can tell what was fetched)
#   http_fixture.sh stop DIR
set -eu
cmd=$1 dir=$2
case $cmd in
start)
  pages=$3
  rm -rf "$dir" "$dir.port" "$dir.pid" "$dir.log"
  mkdir -p "$dir"
  sh "$pages" "$dir"
  /usr/bin/python3 -u -m http.server --bind 127.0.0.1 --directory "$dir" 0 </dev/null >"$dir.log" 2>&1 &
  echo $! >"$dir.pid"
  i=0
  while [ $i -lt 100 ]; do
    port=$(sed -n 's/.* port \([0-9][0-9]*\).*/\1/p' "$dir.log" | head -1)
    if [ -n "$port" ]; then echo "$port" >"$dir.port"; exit 0; fi
    sleep 0.1; i=$((i + 1))
  done
  echo "web server did not start:" >&2; cat "$dir.log" >&2
  exit 1 ;;
stop)
  [ -f "$dir.pid" ] && kill "$(cat "$dir.pid")" 2>/dev/null || true
  rm -f "$dir.pid" ;;
esac
