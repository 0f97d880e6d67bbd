# The effect panes' latency runs, shared by the benchmarks of this folder (sourced): one pane in a
# program of its own, its input given over and over, and the peers' operations timed beside it.
# pane_bench_start USAGE BUILD: the tree's program and the tools checked, the machine said, and
# src, work (removed at exit), photo (its path there), CPU_SETS, VALUES and RUNS set.

pane_bench_start() {
  bench_build "$1" "$2"
  VINTREL="$build/app/Vintrel"
  SCREENSHOTS="$(mktemp -d)"
  export VINTREL SCREENSHOTS
  [ -x "$VINTREL" ] || { echo "no Vintrel in $build" >&2; exit 1; }
  bench_require "util-linux" taskset
  bench_require "xdotool" xdotool
  bench_require "libvips-tools" vips
  bench_require "imagemagick" convert
  bench_machine
  src=$(cd "$(dirname "$0")/../.." && pwd)
  CPU_SETS=${CPU_SETS:-0-7 0,1}
  VALUES=${VALUES:-20}
  RUNS=${RUNS:-20}
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  photo="$work/photo.png"
}

# bench_photo: the benchmarks' photo at $photo, with texture and edges everywhere (noise over a
# gradient, a dark bar across it), 1920 x 1080.
bench_photo() {
  /usr/bin/convert -size 1920x1080 gradient:'rgb(60,70,90)-rgb(220,200,170)' \( -size 1920x1080 xc:gray50 +noise Gaussian \) \
    -compose overlay -composite -fill black -draw "rectangle 940,0 979,1079" "$photo"
}

# One pane in a program of its own (the column then holds only its sliders' fields).
run_one() {
  cpus=$1 line=$2
  "$src/scripts/with-xvfb.sh" --window-manager bash -c '
    set -u
    . "$(dirname "$0")/lib.sh"
    QT_XCB_GL_INTEGRATION=none; export QT_XCB_GL_INTEGRATION
    fresh
    : >"$T/trace"
    ZELK_STARTUP_TRACE=1 taskset -c '"$cpus"' "$VINTREL" --PLUGIN=com.tesquali.ktz.processplugin "'"$photo"'" >"$T/stdout" 2>"$T/trace" &
    P=$!
    wait_trace "edit: document shown" 180
    wait_trace "view: painted generation" 60
    sleep 1
    click_traced "edit: tab Effects"
    wait_trace "edit: tab selected Effects " 30
    echo "'"$line"'" | while IFS="|" read -r name search slider value step; do
      trace_mark
      click_traced "edit: filters button"
      wait_trace_after "$MARK" "edit: picker search " 30
      sleep 0.4
      click_traced "edit: picker search"
      xdotool type --delay 40 "$search"
      wait_trace_after "$MARK" "edit: picker listed " 30
      sleep 0.3
      xdotool key Return
      wait_trace_after "$MARK" "edit: history Add $name" 30
      if [ "$slider" = "@curve" ]; then wait_trace_after "$MARK" "pane: widget curvesWidget " 30
      else wait_trace_after "$MARK" "pane: edit $slider " 30; fi
      sleep 1
      first=$(grep -ac "pane: input" "$T/trace" || true)
      if [ "$slider" = "@curve" ]; then
        # A drag on the curves editor: its middle point moved up and down by STEP pixels at a time.
        set -- $(grep -a "pane: widget curvesWidget " "$T/trace" | tail -n 1 | sed "s/.*curvesWidget //")
        side=$(( $3 - 12 < $4 - 36 ? $3 - 12 : $4 - 36 ))
        mx=$(( $1 + ($3 - side) / 2 + side / 2 )) my=$(( $2 + 30 + side / 2 ))
        xdotool mousemove "$mx" "$my" mousedown 1
        for i in $(seq '"$VALUES"'); do
          xdotool mousemove "$mx" "$((my - value - (i % 5) * step))"
          sleep 0.15
        done
        xdotool mouseup 1
      else
        for i in $(seq '"$VALUES"'); do
          click_traced "pane: edit $slider"
          xdotool key ctrl+a
          xdotool type --delay 10 -- "$((value + (i % 5) * step))"
          xdotool key Return
          sleep 0.15
        done
      fi
      sleep 1.5
      /usr/bin/python3 - "$T/trace" "$name" "$first" <<'"'PY'"'
import re, sys
lines = open(sys.argv[1], errors="replace").read().splitlines()
skip = int(sys.argv[3])
inputs = [int(m.group(1)) for m in (re.search(r"pane: input (\d+) ", l) for l in lines) if m][skip:]
frames = [(int(m.group(1)), float(m.group(2)), int(m.group(3)) * int(m.group(4)))
          for m in (re.search(r"view: painted generation \d+ input (\d+) ([0-9.]+) ms rect \S+ \S+ (\d+) (\d+)", l) for l in lines) if m]
mine = [f for f in frames if f[0] in inputs]
largest = max((area for _, _, area in mine), default=0)
shown = {}
for serial, ms, area in mine:
    if area == largest and serial not in shown: shown[serial] = ms
lat = sorted(shown.values())
def q(p): return lat[min(len(lat) - 1, int(p * (len(lat) - 1) + 0.5))] if lat else float("nan")
print(f"{sys.argv[2]:18s} inputs {len(inputs):3d} shown {len(lat):3d} p50 {q(0.5):6.1f} ms p99 {q(0.99):6.1f} ms")
PY
    done
    stop TERM
  ' "$src/app/tests/program/effects_panes"
}

# The peers: RUNS runs of an operation less RUNS runs of a plain copy, per run.
peer() {
  cpus=$1 label=$2
  shift 2
  t0=$(date +%s%N)
  for i in $(seq "$RUNS"); do taskset -c "$cpus" "$@" >/dev/null; done
  t1=$(date +%s%N)
  for i in $(seq "$RUNS"); do taskset -c "$cpus" vips copy "$photo" "$work/copy.v" >/dev/null; done
  t2=$(date +%s%N)
  echo "$label $(( ((t1 - t0) - (t2 - t1)) / RUNS / 1000000 )) ms per run (with reading and writing $(( (t1 - t0) / RUNS / 1000000 )) ms)"
}
