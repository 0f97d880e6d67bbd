#!/usr/bin/env bash
# The colour-grading panes as a photographer feels them (Xvfb 1920 x 1080, the program itself): a
# 1920 x 1080 photo opened in the edit module; on the Effects tab "LUT" added and its contrast given
# VALUES typed values, and (in a program of its own) "Channel Mixer" added and its red output's red
# given VALUES typed values, on each processor set, the load before each. Per pane the latency from
# the control's input ("pane: input SERIAL") to the photo view's first painted frame that holds it,
# p50 and p99. In the same run the peers' operations on the same photo: `vips recomb` with a 3 x 3
# matrix (the channel mixer) and ImageMagick's `convert -hald-clut` with a level-8 Hald image (a
# colour table), each as RUNS runs less RUNS runs of `vips copy`, per run.
# Usage: bench/effects/grading.sh BUILD   (a tree with app/Vintrel)
# CPU_SETS ("0-7 0,1"), VALUES (20) and RUNS (20) change the run.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/panelatency.sh"
pane_bench_start "bench/effects/grading.sh BUILD" "${1:-}"
# A colourful photo: red to blue across, noise over it.
/usr/bin/convert -size 1920x1080 gradient:'rgb(200,40,40)-rgb(40,80,220)' \( -size 1920x1080 xc:gray50 +noise Gaussian \) \
  -compose overlay -composite "$photo"

# PANE SEARCH SLIDER FIRST STEP (see panelatency.sh).
panes='LUT|LUT|contrastSlider|20|10
Channel Mixer|channel|mixtureRSlider|60|10'

# The peers' tables: a channel mix, and a level-8 Hald table that swaps red and blue.
printf '3 3\n0.6 0.3 0.1\n0.1 0.8 0.1\n0.2 0.1 0.7\n' >"$work/mix.mat"
/usr/bin/convert hald:8 -separate -swap 0,2 -combine "$work/hald.png"
for cpus in $CPU_SETS; do
  echo "cpus $cpus, load $(bench_load)"
  echo "$panes" | while read -r line; do run_one "$cpus" "$line"; done
  peer "$cpus" "peer vips recomb (3 x 3):" vips recomb "$photo" "$work/mixed.v" "$work/mix.mat"
  peer "$cpus" "peer convert -hald-clut (level 8):" /usr/bin/convert "$photo" "$work/hald.png" -hald-clut "$work/hald.ppm"
done
