#!/usr/bin/env bash
# Prepares a Debian 12 machine (as root) to build the client for 32-bit Windows
# and to run it and its tests under Wine. Idempotent: a second run only checks.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cache=${DORQ_CACHE:-/var/cache/dorq-deps}
log() { printf 'setup: %s\n' "$*"; }
source "$top/tools/road.sh"
decide_road
log "road: $(road_name)"

packages=(
  mingw-w64 g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix libz-mingw-w64-dev
  wine wine32:i386 xvfb xauth x11-utils imagemagick locales
  fonts-wqy-microhei fonts-wqy-zenhei
  googletest cmake ninja-build make pkg-config
  clang-14 libclang-rt-14-dev libbenchmark-dev zlib1g-dev
  python3 python3-cryptography dante-server microsocks tinyproxy
  dpkg-dev xz-utils python3-pil
)
# Where 32-bit code cannot run, the tests need 64-bit Wine and the x86_64 compilers.
if [ "$DORQ_RUNS32" = no ]; then
  packages+=(wine64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix)
fi

missing=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  log "adding the i386 architecture"
  dpkg --add-architecture i386
  need_update=1
fi
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# Source entries are needed to cross-build libraries that have no Windows package.
srcfile=/etc/apt/sources.list.d/dorq-src.sources
if [ ! -f "$srcfile" ]; then
  cat > "$srcfile" <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  need_update=1
fi
if [ ${#missing[@]} -gt 0 ] || [ -n "${need_update:-}" ]; then
  log "installing: ${missing[*]:-(package lists only)}"
  apt-get update -qq
  if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
fi

# The ANSI code page of Wine follows the Unix locale: GBK gives code page 936.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.gbk$'; then
  log "generating the zh_CN.GBK locale"
  localedef -i zh_CN -f GBK zh_CN.GBK || true
fi

"$top/tools/cross-deps.sh" i686
if [ "$DORQ_RUNS32" = no ]; then
  "$top/tools/cross-deps.sh" x86_64
fi
