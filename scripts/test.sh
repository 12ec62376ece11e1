#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite once, then the core and
# command-line tests again under AddressSanitizer + UndefinedBehaviorSanitizer (any finding fails
# the run). Leaks inside libraries outside the project are suppressed by tests/lsan.supp; the
# command-line tests pass the options on to the plimora-cli they run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

"$here/scripts/setup.sh"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs"

cmake -S "$here" -B "$here/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DPLIMORA_SANITIZE=ON -DPLIMORA_BUILD_GUI=OFF -DPLIMORA_BUILD_BENCH=OFF
cmake --build "$here/build-asan"
ASAN_OPTIONS="abort_on_error=1:detect_leaks=1" \
  LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --test-dir "$here/build-asan" -L 'core|cli' --output-on-failure -j "$jobs"
