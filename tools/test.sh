#!/usr/bin/env bash
# Sets the machine up, builds both builds and runs every test. Non-zero on any failure.
set -euo pipefail
source "$(dirname "$0")/env.sh"
"$top/tools/setup.sh"
build_both
trap stop_display EXIT
run_tests
