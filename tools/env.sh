# Sourced by the scripts: where things are and how Wine is run. Everything that runs a
# program under Wine (tests, benchmarks, the run command) goes through here, because only
# here is known which road this machine takes (see road.sh):
#   build_run   the build folder whose programs run under Wine
#   wine_bin    the Wine loader of that road; run_wine runs a program with it
#   WINEPREFIX  the prefix of that road (32-bit or 64-bit)
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$top/tools/road.sh"
decide_road
# The product: always built.
build_win=${DORQ_BUILD_WIN:-$top/build/win}
# The same sources for x86_64: built only where 32-bit code cannot run.
build_win64=${DORQ_BUILD_WIN64:-$top/build/win64}
build_native=${DORQ_BUILD_NATIVE:-$top/build/native}
export DORQ_DEPS=${DORQ_CACHE:-/var/cache/dorq-deps}
# The x86_64 libraries are kept apart from the i686 ones, under the same names.
deps64="$DORQ_DEPS/x86_64"
prefix_base=${DORQ_WINEPREFIX:-$top/build/wineprefix}
if [ "$DORQ_RUNS32" = yes ]; then
  build_run=$build_win
  wine_bin=wine
  export WINEARCH=win32
  export WINEPREFIX=$prefix_base
else
  build_run=$build_win64
  wine_bin=/usr/lib/wine/wine64
  unset WINEARCH
  export WINEPREFIX=${prefix_base}64
fi
# Debian's wineserver takes the 64-bit server where it is installed, else the 32-bit
# one; either serves the prefix of its road.
wineserver_bin=wineserver
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=zh_CN.GBK LC_ALL=zh_CN.GBK
export FONTCONFIG_FILE="$top/tools/fonts.conf"

run_wine() { "$wine_bin" "$@"; }
# Runs a program of the tests: with the heap checked, and failing when it or a program
# it starts logs an exception that Wine swallowed, a page fault or a heap error
# (tools/winecheck.sh; the tests' CMake emulator is the same script).
run_wine_checked() { bash "$top/tools/winecheck.sh" "$wine_bin" "$@"; }

configure_win() {
  cmake -S "$top" -B "$build_win" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw32.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORQ_DEPS="$DORQ_DEPS" >/dev/null
}
configure_win64() {
  cmake -S "$top" -B "$build_win64" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORQ_DEPS="$deps64" >/dev/null
}
configure_native() {
  cmake -S "$top" -B "$build_native" -G Ninja -DCMAKE_C_COMPILER=clang-14 \
    -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORQ_SANITIZE=ON >/dev/null
}
# Configures and builds the Windows build(s) of this road: the product, and on the
# 64-bit road also its x86_64 twin. Extra arguments go to every build (e.g. --target X).
build_windows() {
  configure_win
  cmake --build "$build_win" "$@"
  if [ "$DORQ_RUNS32" = no ]; then
    configure_win64
    cmake --build "$build_win64" "$@"
  fi
}
# A prefix of the project's own for this road, made once.
ensure_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    run_wine wineboot -i >/dev/null 2>&1 || true
    "$wineserver_bin" -w || true
  fi
  # Wine draws its own window frames: with no window manager on the display, managed
  # windows would make every hide wait for an answer that never comes.
  if [ ! -f "$WINEPREFIX/.unmanaged" ]; then
    run_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
    "$wineserver_bin" -w || true
    touch "$WINEPREFIX/.unmanaged"
  fi
  # The dialogs' Chinese faces (宋体 and the like) have no font of their own here and
  # would fall back to WenQuanYi Zen Hei, whose small bitmap strikes draw broken strokes;
  # WenQuanYi Micro Hei draws them whole at every size (unsmoothed: see fonts.conf).
  if [ ! -f "$WINEPREFIX/.fonts2" ]; then
    local face
    for face in 宋体 新宋体 黑体 楷体 楷体_GB2312 仿宋 仿宋_GB2312 SimSun NSimSun SimHei KaiTi KaiTi_GB2312 FangSong; do
      run_wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$(printf '%s' "$face" | iconv -f UTF-8 -t GBK)" \
        /d "WenQuanYi Micro Hei" /f >/dev/null 2>&1 || true
    done
    "$wineserver_bin" -w || true
    touch "$WINEPREFIX/.fonts2"
  fi
  # A program that crashes gets Wine's debugger, which would show its crash dialog on
  # the display and wait there for a click: it prints its report and ends instead.
  if [ ! -f "$WINEPREFIX/.nocrashdialog" ]; then
    run_wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
    "$wineserver_bin" -w || true
    touch "$WINEPREFIX/.nocrashdialog"
  fi
  # Window frames, check boxes and scroll arrows are drawn with Wine's Marlett glyphs;
  # this Wine looks for its own fonts beside a data folder it never finds, so without a
  # copy in the prefix every caption shows the letters "0 1 r" for its buttons.
  local marlett=/usr/share/wine/fonts/marlett.ttf
  if [ -f "$marlett" ] && [ ! -f "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf" ]; then
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp "$marlett" "$WINEPREFIX/drive_c/windows/Fonts/"
  fi
}
# Starts Xvfb on a free display, of 1280 x 1024 or the size DORQ_SCREEN gives (such
# as 800x600); sets DISPLAY and xvfb_pid.
start_display() {
  local fifo; fifo=$(mktemp -u); mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${DORQ_SCREEN:-1280x1024}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  local n; read -r n <"$fifo"; rm -f "$fifo"
  export DISPLAY=":$n"
}
stop_display() {
  "$wineserver_bin" -k >/dev/null 2>&1 || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}
# Configures and builds every build of this road.
build_both() {
  build_windows
  configure_native
  cmake --build "$build_native"
}
# Runs the tests of the native build and of this road's Windows build (extra arguments
# go to ctest) under Wine on a private display; non-zero when any fails or none is found.
run_tests() {
  echo "== road: $(road_name)"
  ensure_prefix
  start_display
  # The prefix's services (services.exe, rpcss, plugplay...) outlive the program that
  # starts them and keep its output open: started here, with no output, they hold no
  # test's pipe, so ctest sees each test end when its program does.
  "$wineserver_bin" -p
  run_wine wineboot </dev/null >/dev/null 2>&1 || true
  local status=0
  echo "== native tests (AddressSanitizer, UBSan)"
  ctest --test-dir "$build_native" --no-tests=error --output-on-failure -j"$(nproc)" "$@" || status=1
  echo "== Windows tests under Wine ($(basename "$build_run"))"
  ctest --test-dir "$build_run" --no-tests=error --output-on-failure -j"$(nproc)" "$@" || status=1
  stop_display
  return $status
}
