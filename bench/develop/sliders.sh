#!/usr/bin/env bash
# The develop sliders as a photographer feels them (Xvfb 1920 x 1080, the program itself): a chart
# raw opened in the edit module, the Exposure, Temperature, Shadows, Structure and Sharpening
# sliders each given 40 key presses (focused by a click on the handle, 60 ms apart), on 8
# processors (0-7) and on two (0,1), the load before each. Per slider the latency from the
# control's input ("pane: input SERIAL") to the view's first painted frame that contains it
# ("view: painted generation G input SERIAL MS ms"), p50 and p99, and the inputs that no frame
# showed by themselves (a newer input overtook them: the view draws only the newest).
# Usage: bench/develop/sliders.sh BUILD   (a tree with app/Vintrel and tools/qvsettings)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
bench_build "bench/develop/sliders.sh BUILD" "${1:-}"
VINTREL="$build/app/Vintrel"
SCREENSHOTS="$(mktemp -d)"
export VINTREL SCREENSHOTS
[ -x "$VINTREL" ] || { echo "no Vintrel in $build" >&2; exit 1; }
bench_require "util-linux" taskset
bench_require "xdotool" xdotool
bench_machine
src=$(cd "$(dirname "$0")/../.." && pwd)
run_one() {
  cpus=$1
  "$src/scripts/with-xvfb.sh" bash -c '
    set -u
    . "$(dirname "$0")/lib.sh"
    QT_XCB_GL_INTEGRATION=none; export QT_XCB_GL_INTEGRATION
    fresh
    F="$T/chart.dng"
    /usr/bin/python3 "'"$src"'/tests/fixtures/dnggen.py" cfa "$F" --size 3000x2000 --fill chart >/dev/null
    : >"$T/trace"
    ZELK_STARTUP_TRACE=1 taskset -c '"$cpus"' "$VINTREL" --PLUGIN=com.tesquali.ktz.processplugin "$F" >"$T/stdout" 2>"$T/trace" &
    P=$!
    wait_trace "edit: document shown" 180
    wait_trace "pane: handle purityShadowsSlider " 60
    sleep 1
    for slider in exposureSlider temperatureSlider shadowsSlider sliderClarity sharpnessSlider; do
      line=$(grep -a "pane: handle $slider " "$T/trace" | tail -n 1)
      [ -n "$line" ] || { echo "$slider: not shown"; continue; }
      set -- $line
      first=$(grep -ac "pane: input" "$T/trace" || true)
      xdotool mousemove "$5" "$6" click 1
      for i in $(seq 40); do xdotool key Right; sleep 0.06; done
      sleep 1
      /usr/bin/python3 - "$T/trace" "$slider" "$first" <<'"'PY'"'
import re, sys
lines = open(sys.argv[1], errors="replace").read().splitlines()
skip = int(sys.argv[3])
inputs = [int(m.group(1)) for m in (re.search(r"pane: input (\d+) ", l) for l in lines) if m][skip:]
frames = [(int(m.group(1)), float(m.group(2))) for m in (re.search(r"view: painted generation \d+ input (\d+) ([0-9.]+) ms", l) for l in lines) if m]
shown = {}
for serial, ms in frames:
    if serial in inputs and serial not in shown: shown[serial] = ms
lat = sorted(shown.values())
def q(p): return lat[min(len(lat) - 1, int(p * (len(lat) - 1) + 0.5))] if lat else float("nan")
print(f"{sys.argv[2]:18s} inputs {len(inputs):3d} shown {len(lat):3d} p50 {q(0.5):6.1f} ms p99 {q(0.99):6.1f} ms")
PY
    done
    stop TERM
  ' "$src/app/tests/program/sliders"
}
for cpus in 0-7 0,1; do
  echo "cpus $cpus, load $(bench_load)"
  run_one "$cpus"
done
