#!/bin/sh
# The web server of the HTML view tests: serves DIR on 127.0.0.1 (a port the system
# picks) and logs every request, so that a test can tell which pages were fetched.
#   frame_http.sh start DIR   writes DIR.port, DIR.pid and the request log DIR.log
#   frame_http.sh stop DIR
set -eu
cmd=$1 dir=$2
case $cmd in
start)
  rm -rf "$dir" "$dir.port" "$dir.pid" "$dir.log"
  mkdir -p "$dir"
  printf '<html><body>allowed</body></html>' >"$dir/allowed.html"
  printf '<html><body>blocked</body></html>' >"$dir/blocked.html"
  printf '<html><body>posted</body></html>' >"$dir/posted.html"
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
