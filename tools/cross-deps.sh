#!/usr/bin/env bash
# Libraries that Debian has no Windows package for, cross-built with mingw from
# Debian's own source packages and cached outside the checkout by version.
#   cross-deps.sh i686      the product's libraries, in the cache folder itself
#   cross-deps.sh x86_64    the 64-bit test build's, in its x86_64 subfolder
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
arch=${1:-i686}
cache=${DORQ_CACHE:-/var/cache/dorq-deps}
log() { printf 'setup: %s\n' "$*"; }
case "$arch" in
  i686) toolchain="$top/cmake/mingw32.cmake" ;;
  x86_64) toolchain="$top/cmake/mingw64.cmake"; cache="$cache/x86_64" ;;
  *) log "unknown architecture $arch"; exit 1 ;;
esac
mingw_root=/usr/$arch-w64-mingw32
mkdir -p "$cache"
# Debian's own fixes (security ones above all) are applied over the upstream tarball.
apply_debian_patches() { # work-folder with src/ and the downloaded debian tarball
  local work=$1 deb
  deb=$(ls "$work"/*.debian.tar.* 2>/dev/null | head -1)
  [ -n "$deb" ] || return 0
  tar -xf "$deb" -C "$work/src"
  local series="$work/src/debian/patches/series"
  [ -f "$series" ] || return 0
  local line file level
  while read -r line; do
    line=${line%%#*}; [ -n "${line// /}" ] || continue
    file=${line%% *}; level=-p1
    [[ "$line" == *" -p"* ]] && level=${line##* }
    patch -d "$work/src" "$level" -s -N <"$work/src/debian/patches/$file" \
      || { log "patch $file does not apply"; return 1; }
  done <"$series"
}
cross_build() { # name srcpkg cmake-args...
  local name=$1 srcpkg=$2; shift 2
  local ver
  ver=$(apt-cache showsrc "$srcpkg" 2>/dev/null | awk '/^Version:/{print $2; exit}')
  [ -n "$ver" ] || { log "no source version for $srcpkg"; return 1; }
  local prefix="$cache/$name-${ver#*:}"  # an epoch ("1:") has no place in a folder name
  if [ -f "$prefix/.done" ]; then return 0; fi
  log "cross-building $name $ver for $arch"
  local work; work=$(mktemp -d)
  ( cd "$work" && apt-get source --download-only -qq "$srcpkg=$ver" >/dev/null 2>&1 )
  local orig; orig=$(ls "$work"/*.orig.tar.* | head -1)
  mkdir -p "$work/src"; tar -xf "$orig" -C "$work/src" --strip-components=1
  apply_debian_patches "$work"
  cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -Wno-dev "$@" >/dev/null
  cmake --build "$work/build" >/dev/null
  cmake --install "$work/build" >/dev/null
  touch "$prefix/.done"
  rm -rf "$work"
}
cross_build libpng libpng1.6 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DPNG_BUILD_ZLIB=OFF -DZLIB_ROOT="$mingw_root"
# JPEG through the IJG (6b) interface; the SIMD part needs nasm and is not worth it here.
cross_build libjpeg libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
  -DWITH_TURBOJPEG=OFF -DWITH_JPEG7=OFF -DWITH_JPEG8=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
# TIFF with only its built-in codecs and zlib (deflate): the picture kit needs no more.
cross_build libtiff tiff -DBUILD_SHARED_LIBS=OFF -Dtiff-tools=OFF -Dtiff-tests=OFF \
  -Dtiff-contrib=OFF -Dtiff-docs=OFF -Dcxx=OFF -Djpeg=OFF -Dold-jpeg=OFF -Djbig=OFF \
  -Dlerc=OFF -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF -Dlibdeflate=OFF -Dzlib=ON -Dpixarlog=ON \
  -DZLIB_ROOT="$mingw_root"
