#!/usr/bin/env bash
# Opening and saving a layered PSD: `hmdoc open in.psd --save-as psd out.psd` (through the
# document manager, the layered document and the composite save) against `qvtool convert`
# (the same reader and writer without the document), ImageMagick's own convert, and psd-tools
# opening the file, reading every layer's pixels and saving it; one hyperfine run over the same
# file (ImageMagick makes it once: RGBA 8-bit layers, RLE).
# Usage: bench/layereddoc/open-save.sh BUILD-FOLDER [WxH] [LAYERS] [RUNS]   (a release tree)
set -euo pipefail
# shellcheck source=bench/lib.sh
. "$(dirname "$0")/../lib.sh"
usage="open-save.sh BUILD-FOLDER [WxH] [LAYERS] [RUNS]"
bench_build "$usage" "${1:-}"
size=${2:-6000x4000}
layers=${3:-20}
runs=${4:-5}
hmdoc="$build/tools/hmdoc/hmdoc"
[ -x "$hmdoc" ] || { echo "hmdoc is not built in $build (build the hmdoc target)" >&2; exit 1; }
bench_require "imagemagick, hyperfine" convert hyperfine
convert=$(command -v convert-im6.q16 || command -v convert)
bench_work
w=${size%x*}
h=${size#*x}
# Beyond a small file ImageMagick's resource policy refuses to hold the layers (Debian's: 1 GiB of
# disk cache); the work folder gets a policy of its own, for the file's making and the peer's run.
bench_magick_room $((layers + 1)) "$w" "$h"
colours=(red-blue blue-red green-yellow white-black cyan-magenta orange-purple navy-white yellow-green)
args=(-size "${w}x${h}" gradient:red-blue -type TrueColorAlpha -depth 8)
for ((i = 0; i < layers; i++)); do
  args+=("(" -size "${w}x${h}" "gradient:${colours[$((i % ${#colours[@]}))]}" -set label "Layer $((i + 1))"
         -type TrueColorAlpha -depth 8 ")")
done
"$convert" "${args[@]}" -compress RLE in.psd
cat >psdtools.py <<'PY'
import sys
import numpy as np
from psd_tools import PSDImage
psd = PSDImage.open(sys.argv[1])
for layer in psd:
    np.asarray(layer.topil())
psd.save(sys.argv[2])
PY
bench_machine
echo "in.psd: $layers layers of ${w} x ${h} RGBA 8-bit, $(stat -c %s in.psd) bytes"
export ZELK_HOME="$work/home"
mkdir -p "$ZELK_HOME"
hyperfine --runs "$runs" --warmup 1 --export-json open-save.json \
  -n hmdoc "$hmdoc open in.psd --save-as psd out.psd" \
  -n qvtool "$qv convert in.psd qv.psd" \
  -n imagemagick "$convert in.psd im.psd" \
  -n psd-tools "/usr/bin/python3 psdtools.py in.psd pt.psd"
/usr/bin/python3 - open-save.json <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
def mean(v): return sum(v) / len(v) if isinstance(v, list) else v
def cpu(x): return mean(x["user"]) + mean(x["system"])
h, q = r["hmdoc"], r["qvtool"]
print(f"hmdoc / qvtool convert: wall {h['mean'] / q['mean']:.2f}, processor {cpu(h) / cpu(q):.2f} (goal: at most 1.15)")
for other in ("imagemagick", "psd-tools"):
    o = r[other]
    print(f"hmdoc / {other}: wall {h['mean'] / o['mean']:.2f}, processor {cpu(h) / cpu(o):.2f}")
PY
