#!/usr/bin/env bash
# Installs what is missing, builds with every warning an error, and runs every test: the whole
# suite once, then the core and command-line tests again under AddressSanitizer +
# UndefinedBehaviorSanitizer, then the core tests under ThreadSanitizer (any finding fails the
# run). Leaks inside libraries outside the project are suppressed by tests/lsan.supp; the
# command-line tests pass the options on to the plimora-cli they run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

PLIMORA_WERROR=ON "$here/scripts/setup.sh"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs"

cmake -S "$here" -B "$here/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DPLIMORA_SANITIZE=ON -DPLIMORA_WERROR=ON -DPLIMORA_BUILD_GUI=OFF -DPLIMORA_BUILD_BENCH=OFF
# Only what the stage runs: the core tests, the command line and its tests.
cmake --build "$here/build-asan" --target core_tests cli_test
ASAN_OPTIONS="abort_on_error=1:detect_leaks=1" \
  LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --test-dir "$here/build-asan" -L 'core|cli' --output-on-failure -j "$jobs"

# The backtest's thread pool and the jobs beside the windows share progress and stop flags:
# ThreadSanitizer checks the core tests for data races.
cmake -S "$here" -B "$here/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPLIMORA_TSAN=ON -DPLIMORA_WERROR=ON -DPLIMORA_BUILD_GUI=OFF -DPLIMORA_BUILD_BENCH=OFF
cmake --build "$here/build-tsan" --target core_tests
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
  ctest --test-dir "$here/build-tsan" -L core --output-on-failure -j "$jobs"
