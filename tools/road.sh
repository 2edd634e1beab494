# Sourced by the scripts: which road the Windows tests take on this machine.
# The 32-bit build is the product and is built everywhere. Where the machine runs
# 32-bit x86 code, its tests run under 32-bit Wine; where it cannot (some virtual
# machines lack the kernel's 32-bit support), the same sources are also built for
# x86_64 and the tests run under 64-bit Wine.
# DORQ_RUNS32=yes or no skips the probe and takes that road.

# Starts a 96-byte 32-bit ELF program that only exits with status 42: a machine that
# cannot run 32-bit code fails to start it ("Exec format error").
probe_runs32() {
  # In the checkout's build folder, not /tmp, which may be mounted without execution.
  local dir; dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build"
  mkdir -p "$dir"
  local probe; probe=$(mktemp -p "$dir" probe32.XXXXXX)
  # ELF header, one loadable segment at 0x08048000, then: mov eax,1; mov ebx,42; int 0x80
  printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$probe"
  printf '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00' >>"$probe"
  printf '\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00' >>"$probe"
  printf '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08' >>"$probe"
  printf '\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00' >>"$probe"
  printf '\xb8\x01\x00\x00\x00\xbb\x2a\x00\x00\x00\xcd\x80' >>"$probe"
  chmod +x "$probe"
  local status=0
  "$probe" 2>/dev/null || status=$?
  rm -f "$probe"
  [ "$status" -eq 42 ]
}

# Sets and exports DORQ_RUNS32 to yes or no, probing once per process tree;
# DORQ_ROAD_HOW says whether the probe or the setting decided.
decide_road() {
  case "${DORQ_RUNS32:-}" in
    yes|no) export DORQ_ROAD_HOW=${DORQ_ROAD_HOW:-"set by DORQ_RUNS32"} ;;
    "") if probe_runs32; then DORQ_RUNS32=yes; else DORQ_RUNS32=no; fi
        export DORQ_ROAD_HOW="a 32-bit program $([ "$DORQ_RUNS32" = yes ] && echo ran || echo "did not run")" ;;
    *) echo "DORQ_RUNS32 must be yes or no (not '$DORQ_RUNS32')" >&2; return 1 ;;
  esac
  export DORQ_RUNS32
}
road_name() {
  if [ "$DORQ_RUNS32" = yes ]; then
    echo "32-bit ($DORQ_ROAD_HOW): the tests run the 32-bit build under 32-bit Wine"
  else
    echo "64-bit ($DORQ_ROAD_HOW): the tests run an x86_64 build of the same sources under 64-bit Wine; the 32-bit product is built too"
  fi
}
