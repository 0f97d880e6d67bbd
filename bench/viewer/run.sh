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
#          frame at each, and a fit -> 100 % step alone (the first sharp frame after the zoom);
#   image  qvview --image over a textured 8256 x 5504 JPEG (45 MP) opened by the preview service's
#          full-size road: at 100 % a pan of 2,000 points over 2 s in 8 ms mouse-move steps, then
#          the wheel fit -> 0.25 -> 4 -> fit, at 2560 x 1440 dpr 1 and 1920 x 1080 dpr 2 (offscreen):
#          every paint's time during the pan (p50, p99, max), the same pan by a plain QPainter::drawImage widget
#          over the same level (the peer), the longest main-thread gap, each wheel zoom to its
#          first sharp frame; then bench_viewer's inner loops and the same image's mip levels made
#          by `vips reduce` (one level from the one above, five levels).
# Usage: bench/viewer/run.sh BUILD   (a release tree with qvview and qvstack; bench_viewer for the
#        image part); VIEWER_PARTS="drag image" (the default) chooses the parts, CPU_SETS ("0-7 0,1")
#        the processor sets.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
bench_build "bench/viewer/run.sh BUILD" "${1:-}"
qview="$build/tools/qvview/qvview"
qs="$build/tools/qvstack/qvstack"
[ -x "$qview" ] || { echo "qvview is not built in $build" >&2; exit 1; }
bench_require "xvfb, util-linux" Xvfb taskset
bench_work
bench_machine
parts=" ${VIEWER_PARTS:-drag image} "
if [[ "$parts" == *" drag "* ]]; then
[ -x "$qs" ] || { echo "qvstack is not built in $build" >&2; exit 1; }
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

for cpus in ${CPU_SETS:-0-7 0,1}; do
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
fi

if [[ "$parts" == *" image "* ]]; then
  bench_magick_room 1 8256 5504
  /usr/bin/convert -size 8256x5504 plasma:fractal +noise Gaussian -quality 92 big.jpg
  echo
  echo "big.jpg: $(stat -c %s big.jpg) bytes, 8256 x 5504"
  for cpus in ${CPU_SETS:-0-7 0,1}; do
    pin="taskset -c $cpus"
    echo
    echo "### image, processors $cpus (load: $(cut -d' ' -f1-3 /proc/loadavg))"
    echo
    echo "| view | frames | p50 ms | p99 ms | max ms | peer p99 ms | ours / peer at p99 | main-thread gap max ms | wheel fit, 0.25, 4, fit ms |"
    echo "|---|---:|---:|---:|---:|---:|---:|---:|---|"
    for screen in 2560x1440:1 1920x1080:2; do
      size=${screen%:*} dpr=${screen#*:}
      QT_QPA_PLATFORM=offscreen $pin "$build/tools/qvview/qvview" --image big.jpg --zoom 1 --size "$size" --dpr "$dpr" \
        --pan 2000,0 --over 2000 --wheel fit,0.25,4,fit > image.json 2> image.err || { cat image.err image.json >&2; exit 1; }
      /usr/bin/python3 - "$size dpr $dpr" <<'PY'
import json, sys
r = json.loads(open("image.json").read().strip().splitlines()[-1])
ratio = r["frame_p99_ms"] / r["peer_p99_ms"] if r["peer_p99_ms"] else float("nan")
print("| %s | %d | %.2f | %.2f | %.2f | %.2f | %.2f | %.1f | %s |" % (sys.argv[1], r["frames"], r["frame_p50_ms"],
      r["frame_p99_ms"], r["frame_max_ms"], r["peer_p99_ms"], ratio, r["gap_max_ms"],
      ", ".join("%.0f" % v for v in r["wheel_ms"])))
PY
    done
    echo
    if [ -x "$build/bench/viewer/bench_viewer" ]; then
      $pin "$build/bench/viewer/bench_viewer" --benchmark_min_time=0.2 2>/dev/null | grep -E "^BM_"
    fi
    # The same levels by vips: each a 2 x 2 reduction of the one above.
    vips copy big.jpg level0.v
    start=$(date +%s%N)
    for i in 1 2 3 4 5; do $pin vips reduce "level$((i - 1)).v" "level$i.v" 2 2; done
    end=$(date +%s%N)
    echo "vips reduce, five levels of 8256 x 5504 ($cpus): $(( (end - start) / 1000000 )) ms"
    rm -f level*.v
  done
fi
