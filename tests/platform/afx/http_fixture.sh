#!/bin/sh
# Starts or stops the local web server of the download tests.
#   http_fixture.sh start DIR   serves DIR on 127.0.0.1 (a port the system picks),
#                               writes the port to DIR.port and the pid to DIR.pid
#   http_fixture.sh stop DIR
set -eu
cmd=$1 dir=$2
case $cmd in
start)
  rm -rf "$dir" "$dir.port" "$dir.pid" "$dir.log"
  mkdir -p "$dir"
  # A body of every byte value (zeros, CR LF) whose length is no multiple of the
  # 1023-byte pieces the callers read, and a text of lines.
  /usr/bin/python3 -c "import sys; sys.stdout.buffer.write(bytes((i * 7 + 3) % 256 for i in range(5000)))" >"$dir/body.bin"
  printf '<notify>first line\r\nsecond line\r\n\r\nlast line without end' >"$dir/notice.txt"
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
