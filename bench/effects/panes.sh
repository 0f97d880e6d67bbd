#!/usr/bin/env bash
# The effect panes as a photographer feels them (Xvfb 1920 x 1080, the program itself): a 1920 x
# 1080 photo opened in the edit module; on the Effects tab each pane added through the picker, then
# (each in a program of its own) one of its sliders given VALUES typed values (each entered into its field, 150 ms apart), on
# each processor set, the load before each. Per pane the latency from the control's input ("pane:
# input SERIAL") to the photo view's first painted frame that holds it, p50 and p99. In the same
# run the peers' same operations on the same photo: `vips gaussblur` (blur), `vips sharpen`
# (sharpening), `vips gaussnoise` + `vips add` (grain), each as RUNS runs less RUNS runs of
# `vips copy` (the reading and writing), per run.
# Usage: bench/effects/panes.sh BUILD   (a tree with app/Vintrel)
# CPU_SETS ("0-7 0,1"), VALUES (20) and RUNS (20) change the run.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
bench_build "bench/effects/panes.sh BUILD" "${1:-}"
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
# A photo with texture and edges everywhere: noise over a gradient, a dark bar across it.
/usr/bin/convert -size 1920x1080 gradient:'rgb(60,70,90)-rgb(220,200,170)' \( -size 1920x1080 xc:gray50 +noise Gaussian \) \
  -compose overlay -composite -fill black -draw "rectangle 940,0 979,1079" "$photo"

# PANE SEARCH SLIDER FIRST STEP: the pane NAME added by typing SEARCH (the picker's first entry),
# then its SLIDER typed FIRST, FIRST+STEP, ... FIRST+4 STEP over and over.
panes='Blur|blur|gbAmountSlider|10|4
Sharpening|sharpening|hpAmountSlider|20|4
Vignette|vignette|brightnessSlider|-80|4
Glow|glow|amountSlider|20|4
Dynamic Contrast|dynamic|mediumSlider|10|4
Grunge|grunge|amountSlider|20|4
HDR Look|hdr look|detailSlider|10|4
Sunshine|sunshine|amountSlider|20|4'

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
      wait_trace_after "$MARK" "pane: edit $slider " 30
      sleep 1
      first=$(grep -ac "pane: input" "$T/trace" || true)
      for i in $(seq '"$VALUES"'); do
        click_traced "pane: edit $slider"
        xdotool key ctrl+a
        xdotool type --delay 10 -- "$((value + (i % 5) * step))"
        xdotool key Return
        sleep 0.15
      done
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
grain() {
  vips gaussnoise "$work/noise.v" 1920 1080 --sigma 12 && vips add "$photo" "$work/noise.v" "$work/grain.v"
}
for cpus in $CPU_SETS; do
  echo "cpus $cpus, load $(bench_load)"
  echo "$panes" | while read -r line; do run_one "$cpus" "$line"; done
  peer "$cpus" "peer vips gaussblur (sigma 3):" vips gaussblur "$photo" "$work/blur.v" 3
  peer "$cpus" "peer vips sharpen:" vips sharpen "$photo" "$work/sharp.v"
  export -f grain; export photo work
  peer "$cpus" "peer vips gaussnoise + add:" bash -c grain
done
