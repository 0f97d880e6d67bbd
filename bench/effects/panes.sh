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
. "$(dirname "$0")/panelatency.sh"
pane_bench_start "bench/effects/panes.sh BUILD" "${1:-}"
bench_photo

# PANE SEARCH SLIDER FIRST STEP: the pane NAME added by typing SEARCH (the picker's first entry),
# then its SLIDER typed FIRST, FIRST+STEP, ... FIRST+4 STEP over and over.
panes='Blur|blur|gbAmountSlider|10|4
Sharpening|sharpening|hpAmountSlider|20|4
Vignette|vignette|brightnessSlider|-80|4
Glow|glow|amountSlider|20|4
Dynamic Contrast|dynamic|mediumSlider|10|4
Grunge|grunge|amountSlider|20|4
HDR Look|hdr look|detailSlider|10|4
Sunshine|sunshine|amountSlider|20|4
Lens Blur|bokeh|amountSlider|10|4'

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
