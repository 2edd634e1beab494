# Sourced by the scripts: where things are and how Wine is run.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_win=${DORQ_BUILD_WIN:-$top/build/win}
build_native=${DORQ_BUILD_NATIVE:-$top/build/native}
export DORQ_DEPS=${DORQ_CACHE:-/var/cache/dorq-deps}
export WINEPREFIX=${WINEPREFIX:-$top/build/wineprefix}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=zh_CN.GBK LC_ALL=zh_CN.GBK

libpng_prefix() { ls -d "$DORQ_DEPS"/libpng-* 2>/dev/null | tail -1; }

configure_win() {
  cmake -S "$top" -B "$build_win" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw32.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORQ_DEPS="$DORQ_DEPS" >/dev/null
}
configure_native() {
  cmake -S "$top" -B "$build_native" -G Ninja -DCMAKE_C_COMPILER=clang-14 \
    -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORQ_SANITIZE=ON >/dev/null
}
# A 32-bit prefix of the project's own, made once.
ensure_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w || true
  fi
  # Wine draws its own window frames: with no window manager on the display, managed
  # windows would make every hide wait for an answer that never comes.
  if [ ! -f "$WINEPREFIX/.unmanaged" ]; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
    wineserver -w || true
    touch "$WINEPREFIX/.unmanaged"
  fi
}
# Starts Xvfb on a free display; sets DISPLAY and xvfb_pid.
start_display() {
  local fifo; fifo=$(mktemp -u); mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  local n; read -r n <"$fifo"; rm -f "$fifo"
  export DISPLAY=":$n"
}
stop_display() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}
# Configures and builds both builds.
build_both() {
  configure_win
  cmake --build "$build_win"
  configure_native
  cmake --build "$build_native"
}
# Runs the tests of both builds (extra arguments go to ctest) under Wine on a private
# display; non-zero when any fails or none is found.
run_tests() {
  ensure_prefix
  start_display
  local status=0
  echo "== native tests (AddressSanitizer, UBSan)"
  ctest --test-dir "$build_native" --no-tests=error --output-on-failure -j"$(nproc)" "$@" || status=1
  echo "== Windows tests under Wine"
  ctest --test-dir "$build_win" --no-tests=error --output-on-failure -j"$(nproc)" "$@" || status=1
  stop_display
  return $status
}
