#!/usr/bin/env bash
# Installs what is needed, then, each in a cold tree:
# - builds every test and every libFuzzer target in one clang tree under AddressSanitizer +
#   UBSan (preset "check"), runs all the tests, and replays every fuzz target for a fixed,
#   repeatable number of inputs;
# - builds the threaded tests (and only what they need) under ThreadSanitizer and runs them;
# - builds the release tree with clang (the programs and tools people get, with every test: the
#   test sources at -O0, the libraries and programs with the release flags) and runs its tests,
#   the Xvfb program tests among them, so that every test also passes against the optimised code;
# - runs the README's main job, the tour (scripts/demo.sh), on that release tree from a fresh home:
#   a tour that fails fails the run.
# Every tree is a unity build with the project's own compiler warnings as errors; before them, the
# sources and headers the change touches are compiled each on its own (syntax only, in a configured
# tree without unity batches). Each stage prints how long it took.
# The release build needs nothing the check and tsan stages make: it starts once the trees are
# configured and runs beside those stages at the idle scheduling class, so it takes only the
# processor time they leave unused (a build step waiting for the one it needs, a test waiting on
# a child or a timer, the last long test running alone); the script waits for it after the
# sanitizer stages, then runs its tests.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
jobs=$(nproc)
started=$SECONDS

# Processor seconds of the finished child processes so far.
. "$top/scripts/children-cpu.sh"
cpu_file=$(mktemp)
release_pid=
cleanup() {
  rm -f "$cpu_file"
  # A stage failed while the release build ran: stop it and the compilers it started.
  [ -n "$release_pid" ] && kill -TERM -- "-$release_pid" 2>/dev/null
  return 0
}
trap cleanup EXIT
child_cpu() {  # sets cpu
  times >"$cpu_file"
  cpu=$(children_cpu "$cpu_file")
}

# Each stage also prints how long the processors the script may use stood idle during it (on a
# machine of its own: what the stage and the release build beside it left unused).
stage() {  # description command...
  local what=$1 from=$SECONDS cpu_from idle_from
  child_cpu
  cpu_from=$cpu
  idle_from=$(idle_seconds)
  shift
  echo "== $what"
  "$@"
  child_cpu
  echo "== $what: $((SECONDS - from)) s, $(awk "BEGIN { printf \"%d\", $cpu - $cpu_from }") s of processor" \
    "(total $((SECONDS - started)) s; processors idle $(awk "BEGIN { printf \"%d\", $(idle_seconds) - $idle_from }") s)"
}

# The four trees take about 25 GB; a disk that fills mid-build makes the compilers and the linker
# crash with no word of the cause, so the free space is told first.
free_kb=$(df -Pk "$top" | awk 'NR == 2 { print $4 }')
echo "== disk: $((free_kb / 1048576)) GB free beside the trees"
[ "$free_kb" -ge $((30 * 1048576)) ] || echo "== disk: warning: a whole run needs about 25 GB and more for the compiler cache"

stage "packages" "$top/scripts/install-packages.sh"

common=(-DZELK_WERROR=ON -DZELK_UNITY=ON)

# The three trees are configured side by side (a configure keeps one processor busy for 15 to 20 s).
# The release tree is configured as the README's main command configures it (scripts/configure-release.sh:
# the same compiler, clang 14, and the same flags), with its tests on: what is tested is what users
# build. clang takes about half GCC's processor time for the same files (DEVELOPING.md). The test
# sources are compiled without optimisation (the preset's test options), as in the sanitizer trees.
configure_trees() {
  mkdir -p build
  local pid pids=() failed=0
  cmake --preset tsan "${common[@]}" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    >build/configure-tsan.log 2>&1 &
  pids+=($!)
  "$top/scripts/configure-release.sh" -DZELK_BUILD_TESTS=ON >build/configure-release.log 2>&1 &
  pids+=($!)
  # A tree without unity batches, only configured: its compile commands check that the sources and
  # headers a change touches compile on their own (scripts/check-standalone.py).
  cmake --preset release -DZELK_WERROR=ON -DZELK_UNITY=OFF -DZELK_BUILD_TESTS=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    -B build/standalone >build/configure-standalone.log 2>&1 &
  pids+=($!)
  cmake --preset check "${common[@]}" >build/configure-check.log 2>&1 || failed=1
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  if [ "$failed" != 0 ]; then
    tail -n 40 build/configure-*.log
    return 1
  fi
  rm -f build/configure-*.log
}
stage "configure (check, tsan, release and standalone trees)" configure_trees

release_log=build/release-build.log
# Its own process group (job control), so that cleanup can stop all of it; but the same session:
# the kernel shares the processors equally between sessions (autogroups) before it looks at the
# scheduling class, so a build in a session of its own would take half of them from the tests.
# Where a container refuses the idle class, the lowest priority stands in.
idle=(chrt --idle 0)
"${idle[@]}" true 2>/dev/null || idle=(nice -n 19)
set -m
"${idle[@]}" cmake --build build/release -j "$jobs" >"$release_log" 2>&1 &
release_pid=$!
set +m
echo "== release: build started beside the check build and the tests (${idle[*]}; log: $release_log)"
# Each source and header the change touches (since the merge base with main, else the last 20 commits;
# ZELK_CHANGE_BASE names another base) compiles on its own: a unity batch hides a missing include.
stage "standalone: the changed sources and headers compile alone" \
  /usr/bin/python3 "$top/scripts/check-standalone.py" build/standalone "$jobs" --changed
stage "check: build" cmake --build build/check -j "$jobs"
# The sanitizers' leak checker can misread a dynamic TLS block of a library loaded at run time
# as an old glibc header and crash scanning it ("Tracer caught signal 11"), depending only on
# where blocks land; not intercepting __tls_get_addr leaves those blocks unscanned instead.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Half again as many tests as processors (four more at most): a sixth of the processors' time stood
# idle in this stage while the program tests waited on the X server, the window manager and their
# traces; a test beside them takes up that time.
check_jobs=$((jobs + jobs / 2))
[ "$check_jobs" -gt "$((jobs + 4))" ] && check_jobs=$((jobs + 4))
stage "check: tests" ctest --test-dir build/check -j "$check_jobs" --output-on-failure --timeout 600
"$top/scripts/ctest-skips.sh" build/check
# Each target: its seeds, then 10000 inputs (60 where each input decodes a picture) from a fixed
# seed, for at most 10 s: about 52 targets, under 270 s of processor time in all.
stage "check: fuzz replay" env FUZZ_TREE=build/check FUZZ_RUNS="${FUZZ_RUNS:-10000}" \
  FUZZ_MAX_SECONDS="${FUZZ_MAX_SECONDS:-10}" "$top/scripts/run-fuzz.sh"

# The tsan and release trees run the check tree's tests (or some of them) under the same names: they
# take its test times, so that ctest starts the longest first there too and the stage does not end
# with one long test running alone (a cold tree has only the COST of a few script tests).
share_test_times() {  # tree
  mkdir -p "$1/Testing/Temporary"
  cp build/check/Testing/Temporary/CTestCostData.txt "$1/Testing/Temporary/" 2>/dev/null || true
}

stage "tsan: build" cmake --build build/tsan -j "$jobs" --target tsan_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
share_test_times build/tsan
# Now and then the checker cannot map its shadow memory for a test's process ("ThreadSanitizer failed
# to allocate ... (errno: 12)"), which is no finding about the code: only then are the tests that failed
# run once more, and anything else they report still fails the stage.
tsan_tests() {
  local log=build/tsan/tests.log status=0
  ctest --test-dir build/tsan -L tsan -j "$jobs" --output-on-failure --timeout 600 2>&1 | tee "$log" || status=$?
  if [ "$status" != 0 ] && grep -q 'ThreadSanitizer failed to allocate .*(errno: 12)' "$log"; then
    echo "== tsan: the checker could not map its shadow memory in a test's process; the failed tests again"
    status=0
    ctest --test-dir build/tsan --rerun-failed -j "$jobs" --output-on-failure --timeout 600 || status=$?
  fi
  return "$status"
}
stage "tsan: tests" tsan_tests
"$top/scripts/ctest-skips.sh" build/tsan

release_wait() {
  local pid=$release_pid
  release_pid=
  if ! wait "$pid"; then
    tail -n 60 "$release_log"
    echo "release build failed: $release_log"
    return 1
  fi
  tail -n 1 "$release_log"
}
stage "release: build (what was left of it after the tests)" release_wait
share_test_times build/release
# Up to three times as many tests as processors (eight more at most): many of them wait (on a
# child, a timer, the X server) for much of their time, and nothing else runs beside them now. Each
# still gets a third of a processor or more; the same tests pass in the sanitizer trees, where they
# run three to five times slower on a whole one.
extra=$((2 * jobs))
[ "$extra" -gt 8 ] && extra=8
stage "release: tests" ctest --test-dir build/release -j "$((jobs + extra))" --output-on-failure --timeout 600
"$top/scripts/ctest-skips.sh" build/release
stage "release: the tour (scripts/demo.sh, a fresh home)" "$top/scripts/demo.sh" build/release
