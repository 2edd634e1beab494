#!/usr/bin/env bash
# Libraries that Debian has no Windows package for, cross-built for i686 mingw
# from Debian's own source packages and cached outside the checkout by version.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cache=${DORQ_CACHE:-/var/cache/dorq-deps}
log() { printf 'setup: %s\n' "$*"; }
mkdir -p "$cache"
toolchain="$top/cmake/mingw32.cmake"
cross_build() { # name srcpkg cmake-args...
  local name=$1 srcpkg=$2; shift 2
  local ver
  ver=$(apt-cache showsrc "$srcpkg" 2>/dev/null | awk '/^Version:/{print $2; exit}')
  [ -n "$ver" ] || { log "no source version for $srcpkg"; return 1; }
  local prefix="$cache/$name-$ver"
  if [ -f "$prefix/.done" ]; then return 0; fi
  log "cross-building $name $ver"
  local work; work=$(mktemp -d)
  ( cd "$work" && apt-get source --download-only -qq "$srcpkg=$ver" >/dev/null 2>&1 )
  local orig; orig=$(ls "$work"/*.orig.tar.* | head -1)
  mkdir -p "$work/src"; tar -xf "$orig" -C "$work/src" --strip-components=1
  cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
  cmake --build "$work/build" >/dev/null
  cmake --install "$work/build" >/dev/null
  touch "$prefix/.done"
  rm -rf "$work"
}
cross_build libpng libpng1.6 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DPNG_BUILD_ZLIB=OFF -DZLIB_ROOT=/usr/i686-w64-mingw32
