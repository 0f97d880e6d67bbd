#!/usr/bin/env bash
# The colour panes as a photographer feels them (Xvfb 1920 x 1080, the program itself): a 1920 x
# 1080 photo opened in the edit module; on the Effects tab "Black & White" added and its Red
# response given VALUES typed values, and (in a program of its own) "Curves" added and its
# composite curve's middle point dragged through VALUES places, on each processor set, the load
# before each. Per pane the latency from the control's input ("pane: input SERIAL") to the photo
# view's first painted frame that holds it, p50 and p99. In the same run the peers' same
# operations on the same photo: `vips recomb` with a 1 x 3 matrix (the grey) and `vips maplut`
# with a 256-entry table (a curve), each as RUNS runs less RUNS runs of `vips copy`, per run.
# Usage: bench/effects/colour.sh BUILD   (a tree with app/Vintrel)
# CPU_SETS ("0-7 0,1"), VALUES (20) and RUNS (20) change the run.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/panelatency.sh"
pane_bench_start "bench/effects/colour.sh BUILD" "${1:-}"
# A colourful photo: red to blue across, noise over it.
/usr/bin/convert -size 1920x1080 gradient:'rgb(200,40,40)-rgb(40,80,220)' -rotate 0 \( -size 1920x1080 xc:gray50 +noise Gaussian \) \
  -compose overlay -composite "$photo"

# PANE SEARCH SLIDER FIRST STEP (see panelatency.sh; "@curve" drags the curves editor).
panes='Black & White|black|redSlider|-50|20
Curves|levels|@curve|10|6'

# The peers' tables: the grey's weights and a curve lifting the middle tones.
printf '3 1\n0.2126 0.7152 0.0722\n' >"$work/grey.mat"
/usr/bin/python3 -c 'print("256 1"); print(" ".join(str(min(255, round(255 * (i / 255) ** 0.8))) for i in range(256)))' \
  >"$work/curve.mat"
vips cast "$work/curve.mat" "$work/lut.v" uchar
for cpus in $CPU_SETS; do
  echo "cpus $cpus, load $(bench_load)"
  echo "$panes" | while read -r line; do run_one "$cpus" "$line"; done
  peer "$cpus" "peer vips recomb (1 x 3):" vips recomb "$photo" "$work/grey.v" "$work/grey.mat"
  peer "$cpus" "peer vips maplut (256):" vips maplut "$photo" "$work/curved.v" "$work/lut.v"
done
