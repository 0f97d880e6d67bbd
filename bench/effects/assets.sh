#!/usr/bin/env bash
# The asset overlay panes as a photographer feels them (Xvfb 1920 x 1080, the program itself): a
# 1920 x 1080 photo opened in the edit module; on the Effects tab "Textures" (the program's first
# texture), "Sunrays" (its first sun flare) and "Lens Flare" (drawn from its light source) added
# through the picker, each in a program of its own, then one of its sliders given VALUES typed values (each entered into its field, 150 ms apart),
# on each processor set, the load before each. Per pane the latency from the control's input
# ("pane: input SERIAL") to the photo view's first painted frame that holds it, p50 and p99. In the
# same run the peers' same operation on the same photo and the same texture at the photo's size:
# `vips composite2` (texture over the photo, mode over) and ImageMagick's
# `convert -compose overlay -composite`, each as RUNS runs less RUNS runs of `vips copy`, per run.
# Usage: bench/effects/assets.sh BUILD   (a tree with app/Vintrel)
# CPU_SETS ("0-7 0,1"), VALUES (20) and RUNS (20) change the run.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
. "$(dirname "$0")/panelatency.sh"
pane_bench_start "bench/effects/assets.sh BUILD" "${1:-}"
bench_photo
# The program's first texture at the photo's size, for the peers.
texture="$work/texture.png"
/usr/bin/convert "$src/app/Resources/Textures/Grunge/Scratches.jpg" -resize 1920x1080! "$texture"

# PANE SEARCH SLIDER FIRST STEP, as the effect panes' benchmark reads them.
panes='Textures|textures|opacitySlider|20|4
Sunrays|sunrays|thicknessSlider|60|8
Lens Flare|glare|scaleSlider|30|3'

for cpus in $CPU_SETS; do
  echo "cpus $cpus, load $(bench_load)"
  echo "$panes" | while read -r line; do run_one "$cpus" "$line"; done
  peer "$cpus" "peer vips composite2 (over):" vips composite2 "$photo" "$texture" "$work/over.v" over
  peer "$cpus" "peer convert -compose overlay -composite:" \
    /usr/bin/convert "$photo" "$texture" -compose overlay -composite "$work/overlay.miff"
done
