#!/usr/bin/env bash
# The layer compositor as users run it, against libvips' composite of the same pictures with the
# same modes in the same run. Five layers of 6000 x 4000 (24 MP, 8-bit RGB TIFFs made once in the
# work folder by numpy): a photograph-like base (normal, 100 %), then multiply 60 %, screen 50 %,
# overlay 70 % and soft light 40 %, each through a mask of its own (an 8-bit grey TIFF: a ramp, a
# disc, bands). Rows:
#   full   qvstack compose of the five layers with their masks to an 8-bit TIFF, against
#          vips composite of the same pictures (each upper layer given the alpha mask x opacity
#          beforehand, as libvips takes no separate mask) with modes multiply, screen, overlay,
#          soft-light; both read their TIFFs and write one;
#   drag   at screen size (the five layers at 1920 x 1080) the second layer's opacity dragged from
#          0 to 100 % in 40 steps, the document composited anew at each (qvstack compose
#          --drag-opacity 40: p50, p99, max of a step).
# Usage: bench/stack/layers.sh BUILD [RUNS]   (a release tree with qvstack; RUNS defaults to 3)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
bench_build "bench/stack/layers.sh BUILD [RUNS]" "${1:-}"
runs=${2:-3}
qs="$build/tools/qvstack/qvstack"
[ -x "$qs" ] || { echo "qvstack is not built in $build" >&2; exit 1; }
bench_require "hyperfine, libvips-tools, jq" hyperfine vips jq
bench_work
bench_machine

/usr/bin/python3 - <<'PY'
import numpy as np
from PIL import Image
def make(w, h, tag):
    y, x = np.mgrid[0:h, 0:w].astype(np.float32)
    rng = np.random.default_rng(7)
    base = np.stack([0.5 + 0.4 * np.sin(x / 300 + k) * np.cos(y / 200 - k) for k in range(3)], -1)
    base += rng.normal(0, 0.02, base.shape).astype(np.float32)
    layers = [base]
    for k in range(1, 5):
        layers.append(np.stack([0.5 + 0.45 * np.sin((x * (k + 1) + y * k) / (150 * k) + c) for c in range(3)], -1))
    masks = [x / (w - 1),
             (np.hypot(x - w / 2, y - h / 2) < min(w, h) * 0.4).astype(np.float32),
             0.5 + 0.5 * np.sin(y / 90),
             y / (h - 1)]
    opacities = [0.6, 0.5, 0.7, 0.4]
    for i, l in enumerate(layers):
        rgb = (np.clip(l, 0, 1) * 255 + 0.5).astype(np.uint8)
        Image.fromarray(rgb).save(f"{tag}-l{i}.tif")
        if i:
            m = (np.clip(masks[i - 1], 0, 1) * 255 + 0.5).astype(np.uint8)
            Image.fromarray(m).save(f"{tag}-m{i}.tif")
            a = (np.clip(masks[i - 1] * opacities[i - 1], 0, 1) * 255 + 0.5).astype(np.uint8)
            Image.fromarray(np.dstack([rgb, a])).save(f"{tag}-a{i}.tif")
make(6000, 4000, "big")
make(1920, 1080, "screen")
PY
layers() {
  local t=$1
  echo "--layer $t-l0.tif --layer $t-l1.tif:mode=multiply:opacity=60:mask=$t-m1.tif" \
    "--layer $t-l2.tif:mode=screen:opacity=50:mask=$t-m2.tif --layer $t-l3.tif:mode=overlay:opacity=70:mask=$t-m3.tif" \
    "--layer $t-l4.tif:mode=softlight:opacity=40:mask=$t-m4.tif"
}
# libvips' modes: 14 multiply, 15 screen, 16 overlay, 22 soft-light.
hyperfine --warmup 1 --runs "$runs" --export-json full.json --export-markdown full.md \
  -n "qvstack compose, 5 layers with masks, 24 MP" "$qs compose --size 6000x4000 $(layers big) --depth 8 --out out.tif" \
  -n "vips composite, the same 5 layers, 24 MP" \
  "vips composite 'big-l0.tif big-a1.tif big-a2.tif big-a3.tif big-a4.tif' out-peer.tif '14 15 16 22'"
bench_cpu full.json
"$qs" compose --size 6000x4000 $(layers big) --depth 8 --json --out out.tif
echo
echo "| drag of layer opacity, 1920 x 1080, 5 layers | p50 ms | p99 ms | max ms |"
echo "|---|---:|---:|---:|"
"$qs" compose --size 1920x1080 $(layers screen) --depth 8 --drag-opacity 40 --json --out screen.tif |
  jq -r '"| qvstack compose --drag-opacity 40 | \(.ms.drag.p50 | . * 10 | round / 10) | \(.ms.drag.p99 | . * 10 | round / 10) | \(.ms.drag.max | . * 10 | round / 10) |"'
