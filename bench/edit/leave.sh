#!/usr/bin/env bash
# Leaving the edit module as a photographer does (Xvfb 1920 x 1080 without a window manager, the
# program itself): the 24 MP chart raw opened alone in the edit module and drawn at its fit, one
# Exposure step by a key on the focused slider, then a click on the module bar's Browse button.
# The start-up trace's "edit: left MS ms saved KIND in MS ms" gives the main thread's time from the
# module's deactivation to its end and the save's share; RUNS runs on each processor set, a
# process each, the median and the largest, and the screen before the click of the first run.
# The Browse button is clicked where this layout puts it (the window placed by the X server at
# its default size); a run whose click misses fails on the missing trace line.
# Usage: bench/edit/leave.sh BUILD [RUNS]   (a tree with app/Vintrel and tools/qvsettings)
# SIZE (6000x4000) and CPU_SETS ("0-7 0,1") change the run; PERF=FILE records the first run's leave
# with `perf record --call-graph dwarf` (from just before the click to the trace line) into FILE.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
bench_build "bench/edit/leave.sh BUILD [RUNS]" "${1:-}"
runs=${2:-5}
VINTREL="$build/app/Vintrel"
SCREENSHOTS="$(mktemp -d)"
echo "screens: $SCREENSHOTS"
export VINTREL SCREENSHOTS
[ -x "$VINTREL" ] || { echo "no Vintrel in $build" >&2; exit 1; }
bench_require "util-linux" taskset
bench_require "xdotool" xdotool
bench_machine
src=$(cd "$(dirname "$0")/../.." && pwd)
SIZE=${SIZE:-6000x4000}
CPU_SETS=${CPU_SETS:-0-7 0,1}
chart=$(mktemp -d)
trap 'rm -rf "$chart"' EXIT
/usr/bin/python3 "$src/tests/fixtures/dnggen.py" cfa "$chart/chart.dng" --size "$SIZE" --fill chart >/dev/null
leave_once() {
  cpus=$1 shot=$2
  "$src/scripts/with-xvfb.sh" bash -c '
    set -u
    . "$(dirname "$0")/lib.sh"
    QT_XCB_GL_INTEGRATION=none; export QT_XCB_GL_INTEGRATION
    fresh
    F="$T/chart.dng"
    cp "'"$chart"'/chart.dng" "$F"
    : >"$T/trace"
    ZELK_STARTUP_TRACE=1 taskset -c '"$cpus"' "$VINTREL" --PLUGIN=com.tesquali.ktz.processplugin "$F" >"$T/stdout" 2>"$T/trace" &
    P=$!
    wait_trace "edit: document shown" 180
    wait_trace "pane: track exposureSlider " 60
    wait_trace "view: painted generation" 60
    sleep 2
    set -- $(grep -a "pane: track exposureSlider " "$T/trace" | tail -n 1)
    xdotool mousemove $(($5 + ${10})) $(($6 + ${11})) click 1
    sleep 0.3
    xdotool key Right
    wait_trace " settled" 20
    sleep 2
    [ "'"$shot"'" = 1 ] && screenshot leave_before >/dev/null
    perf_pid=
    if [ -n "'"${PERF:-}"'" ] && [ "'"$shot"'" = 1 ]; then
      perf record --call-graph dwarf -F 2000 -o "'"${PERF:-}"'" -p "$P" >/dev/null 2>&1 &
      perf_pid=$!
      sleep 1
    fi
    xdotool mousemove 1511 202 click 1
    wait_trace "edit: left" 60
    if [ -n "$perf_pid" ]; then kill -INT "$perf_pid"; wait "$perf_pid" || true; fi
    grep -a "edit: left" "$T/trace" | tail -n 1 | sed "s/.*edit: left //"
    stop TERM
  ' "$src/app/tests/program/leave"
}
for cpus in $CPU_SETS; do
  echo "cpus $cpus, load $(bench_load)"
  : >"$chart/runs.txt"
  for r in $(seq "$runs"); do
    leave_once "$cpus" "$([ "$r" = 1 ] && echo 1 || echo 0)" | tail -n 1 | tee -a "$chart/runs.txt"
  done
  /usr/bin/python3 - "$chart/runs.txt" <<'PY'
import re, sys
runs = [tuple(map(float, m.groups())) for m in (re.match(r"([0-9.]+) ms saved \S+ in ([0-9.]+) ms", l) for l in open(sys.argv[1])) if m]
left, saved = sorted(r[0] for r in runs), sorted(r[1] for r in runs)
med = lambda v: v[len(v) // 2] if v else float("nan")
print(f"left p50 {med(left):.1f} ms max {max(left, default=float('nan')):.1f} ms, the save p50 {med(saved):.1f} ms, {len(runs)} runs")
PY
done
