#!/usr/bin/env bash
# Installs what is needed, builds every test under AddressSanitizer + UBSan,
# runs them all, runs the threaded tests again under ThreadSanitizer, then replays
# every fuzz target for a fixed, repeatable number of inputs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/install-packages.sh"
jobs=$(nproc)

cmake --preset asan >/dev/null
cmake --build build/asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/asan -j "$jobs" --output-on-failure --timeout 600

cmake --preset tsan >/dev/null
cmake --build build/tsan -j "$jobs"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
ctest --test-dir build/tsan -L tsan -j "$jobs" --output-on-failure --timeout 600

FUZZ_RUNS=${FUZZ_RUNS:-20000} "$top/scripts/run-fuzz.sh"
