#!/usr/bin/env bash
# Builds the benchmarks and prints their figures: native (optimised, no sanitizers),
# then the Windows build under Wine.
set -euo pipefail
source "$(dirname "$0")/env.sh"
build_bench="$top/build/native-bench"
build_windows --target core_bench
cmake -S "$top" -B "$build_bench" -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=Release -DDORQ_SANITIZE=OFF >/dev/null
cmake --build "$build_bench" --target core_bench
ensure_prefix
"$build_bench/tools/bench/core_bench" "$@"
run_wine "$build_run/tools/bench/core_bench.exe" "$@"
