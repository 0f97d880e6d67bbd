#!/usr/bin/env bash
# The develop sliders as a photographer feels them (Xvfb 1920 x 1080, the program itself): a chart
# raw opened in the edit module at fit, then at 100 % (Ctrl+1), and the Exposure, Temperature,
# Shadows, Structure and Sharpening sliders each given 40 key presses (focused by a click on the
# handle, 60 ms apart) after a drag of 60 mouse steps (1 px each, 60 ms apart), on each processor
# set, the load before each. Per slider and input kind the latency from the control's input
# ("pane: input SERIAL") to the view's first painted frame that contains it ("view: painted
# generation G input SERIAL MS ms") of the photo's view (the largest photo rectangle: the
# navigator's frames are traced too), p50 and p99, and the inputs that no frame of it showed by
# themselves (a newer input overtook them: the view draws only the newest).
# Usage: bench/develop/sliders.sh BUILD   (a tree with app/Vintrel and tools/qvsettings)
# SIZE (6000x4000: the 24 MP chart), ZOOMS ("fit 100") and CPU_SETS ("0-7 0,1") change the run;
# PERF=PREFIX records each run's slider inputs with `perf record -g` into PREFIX.CPUS.ZOOM.data.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
bench_build "bench/develop/sliders.sh BUILD" "${1:-}"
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
ZOOMS=${ZOOMS:-fit 100}
CPU_SETS=${CPU_SETS:-0-7 0,1}
run_one() {
  cpus=$1 zoom=$2
  "$src/scripts/with-xvfb.sh" bash -c '
    set -u
    . "$(dirname "$0")/lib.sh"
    QT_XCB_GL_INTEGRATION=none; export QT_XCB_GL_INTEGRATION
    fresh
    F="$T/chart.dng"
    /usr/bin/python3 "'"$src"'/tests/fixtures/dnggen.py" cfa "$F" --size '"$SIZE"' --fill chart >/dev/null
    : >"$T/trace"
    ZELK_STARTUP_TRACE=1 taskset -c '"$cpus"' "$VINTREL" --PLUGIN=com.tesquali.ktz.processplugin "$F" >"$T/stdout" 2>"$T/trace" &
    P=$!
    wait_trace "edit: document shown" 180
    wait_trace "pane: track exposureSlider " 60
    sleep 1
    if [ "'"$zoom"'" = 100 ]; then
      # 100 %: Ctrl+1, then time for the whole-sensor decode (the frame of the same generation
      # is not traced again); the screen is kept to show the zoom.
      xdotool key ctrl+1
      sleep 8
      screenshot sliders_100 >/dev/null
    fi
    perf_pid=
    if [ -n "'"${PERF:-}"'" ]; then
      perf record -F 999 -g -o "'"${PERF:-}"'.'"$cpus.$zoom"'.data" -p "$P" >/dev/null 2>&1 &
      perf_pid=$!
      sleep 1
    fi
    for slider in exposureSlider shadowsSlider sliderClarity temperatureSlider sharpnessSlider; do
      # Structure and Temperature lie below the first screen of the column (their handles are
      # traced once shown), Sharpening in the closed Details pane.
      case $slider in
      sliderClarity | temperatureSlider) column_wheel_place; scroll_to "pane: track $slider " ;;
      sharpnessSlider) details_pane_open "pane: track $slider " ;;
      esac
      sleep 0.5
      for kind in drag keys; do
      # "pane: track NAME X Y W H handle DX DY", written again whenever the handle moves.
      line=$(grep -a "pane: track $slider " "$T/trace" | tail -n 1)
      [ -n "$line" ] || { echo "$slider: not shown"; continue; }
      set -- $line
      hx=$(($5 + ${10})) hy=$(($6 + ${11}))
      first=$(grep -ac "pane: input" "$T/trace" || true)
      if [ "$kind" = drag ]; then
        # 30 steps of 1 px right of the handle and 30 back: the handle ends where it was traced.
        x=$hx
        xdotool mousemove "$x" "$hy" mousedown 1
        for i in $(seq 60); do
          if [ "$i" -le 30 ]; then x=$((x + 1)); else x=$((x - 1)); fi
          xdotool mousemove "$x" "$hy"
          sleep 0.06
        done
        xdotool mouseup 1
      else
        xdotool mousemove "$hx" "$hy" click 1
        for i in $(seq 40); do xdotool key Right; sleep 0.06; done
      fi
      sleep 1
      /usr/bin/python3 - "$T/trace" "$slider $kind" "$first" <<'"'PY'"'
import re, sys
lines = open(sys.argv[1], errors="replace").read().splitlines()
skip = int(sys.argv[3])
inputs = [int(m.group(1)) for m in (re.search(r"pane: input (\d+) ", l) for l in lines) if m][skip:]
frames = [(int(m.group(1)), float(m.group(2)), int(m.group(3)) * int(m.group(4)))
          for m in (re.search(r"view: painted generation \d+ input (\d+) ([0-9.]+) ms rect \S+ \S+ (\d+) (\d+)", l) for l in lines) if m]
# The photo view only: the navigator traces its frames too, and its small render comes first.
mine = [f for f in frames if f[0] in inputs]
largest = max((area for _, _, area in mine), default=0)
shown = {}
for serial, ms, area in mine:
    if area == largest and serial not in shown: shown[serial] = ms
lat = sorted(shown.values())
def q(p): return lat[min(len(lat) - 1, int(p * (len(lat) - 1) + 0.5))] if lat else float("nan")
print(f"{sys.argv[2]:24s} inputs {len(inputs):3d} shown {len(lat):3d} p50 {q(0.5):6.1f} ms p99 {q(0.99):6.1f} ms")
PY
      done
    done
    if [ -n "$perf_pid" ]; then kill -INT "$perf_pid"; wait "$perf_pid" || true; fi
    stop TERM
  ' "$src/app/tests/program/sliders"
}
for cpus in $CPU_SETS; do
  for zoom in $ZOOMS; do
    echo "cpus $cpus, zoom $zoom, load $(bench_load)"
    run_one "$cpus" "$zoom"
  done
done
