#!/bin/sh
# Starts or stops the local web server of the notice download tests.
#   notice_http_fixture.sh start DIR   serves DIR on 127.0.0.1 (a port the system
#                                      picks), writes the port to DIR.port
#   notice_http_fixture.sh stop DIR
set -eu
cmd=$1 dir=$2
case $cmd in
start)
  rm -rf "$dir" "$dir.port" "$dir.pid" "$dir.log"
  mkdir -p "$dir/notify/game"
  game="$dir/notify/game"
  # 7: a notice; 8: its tag in capitals; 9: an error page; 10: shorter than the
  # tag; 11: a notice too long to be one. 12 is missing.
  printf '<notify>first line\r\n<font color=red>second</font>\r\n' >"$game/7.txt"
  printf '<NOTIFY>in capitals' >"$game/8.txt"
  printf '<html><body>Not here</body></html>' >"$game/9.txt"
  printf '<noti' >"$game/10.txt"
  /usr/bin/python3 -c "import sys; sys.stdout.write('<notify>' + 'x' * 70000)" >"$game/11.txt"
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
