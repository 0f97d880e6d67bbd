#!/usr/bin/env bash
# The viewer as users see it: qvview (the viewer drawing an edit-stack document in a 1920 x 1080
# window under Xvfb, plain develop sliders) over a synthetic 24 MP raw (dnggen.py cfa --size
# 6000x4000 --fill chart), made once in the work folder and deleted after. On 8 processors (0-7)
# and on two (0,1), with the machine's load before each block:
#   drag   qvview --drag of exposure (0:2), temperature (0:4) and shadows (0:0.6), 60 steps each,
#          at fit and at 100 %: per step the time from the slider's change to the paint of its
#          generation (p50, p99, max) and the longest main-thread gap during the drag;
#   render the same drags through qvstack bench --view 1920x1080 (the render alone, no widget:
#          the difference is the viewer's own cost) and its cold render of the view;
#   zoom   qvview at fit, then at 100 %: the time from the start of the run to the first current
#          frame at each, and a fit -> 100 % step alone (the first sharp frame after the zoom).
# Usage: bench/viewer/run.sh BUILD   (a release tree with qvview and qvstack)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
bench_build "bench/viewer/run.sh BUILD" "${1:-}"
qview="$build/tools/qvview/qvview"
qs="$build/tools/qvstack/qvstack"
[ -x "$qview" ] || { echo "qvview is not built in $build" >&2; exit 1; }
[ -x "$qs" ] || { echo "qvstack is not built in $build" >&2; exit 1; }
bench_require "xvfb, util-linux" Xvfb taskset
bench_work
bench_machine
/usr/bin/python3 "$bench_root/tests/fixtures/dnggen.py" cfa big.dng --size 6000x4000 --fill chart
echo "big.dng: $(stat -c %s big.dng) bytes, 6000 x 4000"
xvfb="$bench_root/scripts/with-xvfb.sh"

row() {  # row FILE LABEL ZOOM: a table row of a qvview or qvstack JSON line
  /usr/bin/python3 - "$@" <<'PY'
import json, sys
path, label, zoom = sys.argv[1:4]
r = json.loads(open(path).read().strip().splitlines()[-1])
if "drag_p99_ms" in r:
    print("| %s | %s | qvview | %.1f | %.1f | %.1f | %.1f | %s |" % (label, zoom, r["drag_p50_ms"], r["drag_p99_ms"],
          r["drag_max_ms"], r["gap_max_ms"], r["steps"]))
else:
    print("| %s | %s | qvstack bench | %.1f | %.1f | %.1f | cold %.0f | %s |" % (label, zoom, r["p50_ms"], r["p99_ms"],
          r["max_ms"], r["cold_ms"], r["steps"]))
PY
}

for cpus in 0-7 0,1; do
  pin="taskset -c $cpus"
  echo
  echo "### processors $cpus (load: $(cut -d' ' -f1-3 /proc/loadavg))"
  echo
  echo "| drag | zoom | tool | p50 ms | p99 ms | max ms | main-thread gap max ms | steps |"
  echo "|---|---|---|---:|---:|---:|---:|---:|"
  for zoom in fit 1; do
    for drag in ToneEnhancerExposure:0:2:60 ColorEnhancerTemp:0:4:60 ToneEnhancerShadows:0:0.6:60; do
      "$xvfb" $pin "$qview" --file big.dng --zoom "$zoom" --drag "$drag" --json > view.json 2> view.err || {
        cat view.err view.json >&2; exit 1; }
      row view.json "$drag" "$zoom"
      $pin "$qs" bench big.dng --view 1920x1080 --drag "$drag" --zoom "$zoom" --json > stack.json
      row stack.json "$drag" "$zoom"
    done
  done
  echo
  echo "| zoom ($cpus) | run to first current frame ms | level | magnification |"
  echo "|---|---:|---|---:|"
  for zoom in fit 1; do
    start=$(date +%s%N)
    "$xvfb" $pin "$qview" --file big.dng --zoom "$zoom" --json > zoom.json 2> /dev/null
    end=$(date +%s%N)
    /usr/bin/python3 -c "import json,sys; r=json.loads(open('zoom.json').read().strip().splitlines()[-1]); print('| %s | %.0f | %dx%d | %.3f |' % (sys.argv[1], (int(sys.argv[3]) - int(sys.argv[2])) / 1e6, r['level'][0], r['level'][1], r['magnification']))" "$zoom" "$start" "$end"
  done
  # The zoom steps alone, inside one run: fit -> 100 % -> fit twice (the run starts at fit; the first 100 % waits for the full-size decode), each timed to its first current frame.
  "$xvfb" $pin "$qview" --file big.dng --zoom-steps 1,fit,1,fit --json > steps.json 2> /dev/null
  tail -1 steps.json
done
