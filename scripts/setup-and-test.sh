#!/usr/bin/env bash
# Installs what is needed, builds every test under AddressSanitizer + UBSan and runs them
# all, builds the threaded tests (and only what they need) under ThreadSanitizer and runs
# them, builds the release tree (the programs and tools people get), then replays every fuzz
# target for a fixed, repeatable number of inputs. The GCC trees are built with the project's
# own compiler warnings as errors. Each stage prints how long it took.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
jobs=$(nproc)
started=$SECONDS

stage() {  # description command...
  local what=$1 from=$SECONDS
  shift
  echo "== $what"
  "$@"
  echo "== $what: $((SECONDS - from)) s (total $((SECONDS - started)) s)"
}

stage "packages" "$top/scripts/install-packages.sh"

stage "asan: configure" cmake --preset asan -DZELK_WERROR=ON >/dev/null
stage "asan: build" cmake --build build/asan -j "$jobs"
# GCC 12's leak checker misreads some dynamic TLS blocks of libraries loaded at run time as an
# old glibc header and crashes scanning them ("Tracer caught signal 11"), depending only on where
# blocks land; not intercepting __tls_get_addr leaves those blocks unscanned instead.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
stage "asan: tests" ctest --test-dir build/asan -j "$jobs" --output-on-failure --timeout 600

stage "tsan: configure" cmake --preset tsan -DZELK_WERROR=ON >/dev/null
stage "tsan: build" cmake --build build/tsan -j "$jobs" --target tsan_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
stage "tsan: tests" ctest --test-dir build/tsan -L tsan -j "$jobs" --output-on-failure --timeout 600

stage "release: configure" cmake --preset release -DZELK_WERROR=ON >/dev/null
stage "release: build" cmake --build build/release -j "$jobs"

# The clang fuzz tree still reports one warning (an unused private field in the document
# framework's format services); FUZZ_CONFIGURE_ARGS=-DZELK_WERROR=ON turns errors on once it goes.
stage "fuzz: build and replay" env FUZZ_RUNS="${FUZZ_RUNS:-20000}" "$top/scripts/run-fuzz.sh"
