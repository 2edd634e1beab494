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
  wine wine32:i386 fonts-wine xvfb xauth x11-utils imagemagick locales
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
# They are the machine's own package sources of the release's own suite (the same
# URIs, components and keys) as type deb-src, so that any mirror it uses works.
# Prints them in deb822 form, from the one-line and deb822 files under APT_DIR.
derive_src_entries() {
  local apt_dir=$1 codename=$2 f
  local files=()
  [ -f "$apt_dir/sources.list" ] && files+=("$apt_dir/sources.list")
  for f in "$apt_dir"/sources.list.d/*.list "$apt_dir"/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$(basename "$f")" != dorq-src.sources ] && files+=("$f")
  done
  [ ${#files[@]} -gt 0 ] || return 0
  awk -v codename="$codename" '
    function has_release(list,   n, i, a) {
      n = split(list, a, /[ \t]+/)
      for (i = 1; i <= n; i++) if (a[i] == codename) return 1
      return 0
    }
    function emit(uris, suites, comps, key) {
      if (uris == "" || !has_release(suites) || comps == "") return
      entry = "Types: deb-src\nURIs: " uris "\nSuites: " codename "\nComponents: " comps
      if (key != "") entry = entry "\nSigned-By: " key
      if (!(entry in seen)) { seen[entry] = 1; printf "%s%s\n", (count++ ? "\n" : ""), entry }
    }
    function flush() {
      if (types ~ /(^|[ \t])deb([ \t]|$)/ && enabled != "no") emit(uris, suites, comps, key)
      types = uris = suites = comps = key = enabled = ""
    }
    FNR == 1 { flush(); oneline = FILENAME !~ /\.sources$/ }
    oneline {
      sub(/#.*/, ""); if ($1 != "deb") next
      key = ""; i = 2
      if ($2 ~ /^\[/) {
        opts = ""
        for (; i <= NF; i++) { opts = opts " " $i; if ($i ~ /\]$/) { i++; break } }
        if (match(opts, /signed-by=[^] ]+/)) key = substr(opts, RSTART + 10, RLENGTH - 10)
      }
      c = ""; for (j = i + 2; j <= NF; j++) c = c (c == "" ? "" : " ") $j
      emit($i, $(i + 1), c, key); next
    }
    /^[ \t]*#/ { next }
    /^[ \t]*$/ { flush(); next }
    /^[A-Za-z-]+:/ {
      field = tolower(substr($0, 1, index($0, ":") - 1)); value = substr($0, index($0, ":") + 1)
      gsub(/^[ \t]+|[ \t]+$/, "", value)
      if (field == "types") types = value; else if (field == "uris") uris = value
      else if (field == "suites") suites = value; else if (field == "components") comps = value
      else if (field == "signed-by") key = value; else if (field == "enabled") enabled = tolower(value)
      next
    }
    END { flush() }
  ' "${files[@]}"
}
srcfile=/etc/apt/sources.list.d/dorq-src.sources
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
src_entries=$(derive_src_entries /etc/apt "$codename")
if [ -z "$src_entries" ]; then
  log "warning: no package source of ${codename:-this release} to take a deb-src entry from"
elif [ ! -f "$srcfile" ] || [ "$(cat "$srcfile")" != "$src_entries" ]; then
  printf '%s\n' "$src_entries" > "$srcfile"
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
