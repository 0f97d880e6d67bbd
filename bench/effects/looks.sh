#!/usr/bin/env bash
# The film-look panes as a photographer feels them (Xvfb 1920 x 1080, the program itself): a 1920 x
# 1080 photo opened in the edit module; on the Effects tab "Photo Filter" added and its first
# colour's amount given VALUES typed values, and (in a program of its own) "Bleach Bypass" added and
# its amount given VALUES typed values, and "Noise Reduction" its luminance, on each processor set, the load before each. Per pane the
# latency from the control's input ("pane: input SERIAL") to the photo view's first painted frame
# that holds it, p50 and p99. In the same run the peers' operations on the same photo: `vips recomb`
# then `vips linear` (a tint: the colour's weights and a gain) and `vips rank` 3 x 3 median (the
# noise reduction's peer, recorded), each as RUNS runs less RUNS runs of `vips copy`, per run.
# Usage: bench/effects/looks.sh BUILD   (a tree with app/Vintrel)
# CPU_SETS ("0-7 0,1"), VALUES (20) and RUNS (20) change the run.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/panelatency.sh"
pane_bench_start "bench/effects/looks.sh BUILD" "${1:-}"
# A colourful photo: red to blue across, noise over it.
/usr/bin/convert -size 1920x1080 gradient:'rgb(200,40,40)-rgb(40,80,220)' \( -size 1920x1080 xc:gray50 +noise Gaussian \) \
  -compose overlay -composite "$photo"

# PANE SEARCH SLIDER FIRST STEP (see panelatency.sh).
panes='Photo Filter|photo|amount1Slider|30|10
Bleach Bypass|bleach|amountSlider|30|10
Noise Reduction|denoise|luminanceSlider|30|10'

# The tint's peer: an orange filter's weights (each channel from its own), then a gain.
printf '3 3\n1.0 0.08 0\n0 0.92 0\n0 0 0.7\n' >"$work/tint.mat"
for cpus in $CPU_SETS; do
  echo "cpus $cpus, load $(bench_load)"
  echo "$panes" | while read -r line; do run_one "$cpus" "$line"; done
  peer "$cpus" "peer vips recomb (3 x 3) + linear:" \
    sh -c 'vips recomb "$1" "$2/tinted.v" "$2/tint.mat" && vips linear "$2/tinted.v" "$2/tint.v" 1.05 0' sh "$photo" "$work"
  peer "$cpus" "peer vips rank 3 x 3 median (recorded):" vips rank "$photo" "$work/median.v" 3 3 4
done
