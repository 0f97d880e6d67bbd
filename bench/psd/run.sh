#!/usr/bin/env bash
# Layered files as whole processes: a 16-bit, 5-layer PSB (made by ImageMagick, then written
# again by our writer) read and written by `qvtool convert in.psb out.psb` against ImageMagick's
# `convert in.psb out.psb`; read alone by `qvtool layers` with 1, 2 and 8 threads against
# psd-tools loading every layer's pixels.
# Usage: bench/psd/run.sh BUILD-FOLDER [WIDTHxHEIGHT] [RUNS]   (a release tree; 6000x4000 = 24 MP)
set -euo pipefail
# shellcheck source=bench/lib.sh
. "$(dirname "$0")/../lib.sh"
bench_build "run.sh BUILD-FOLDER [WIDTHxHEIGHT] [RUNS]" "${1:-}"
size=${2:-6000x4000}
runs=${3:-5}
bench_require "hyperfine, imagemagick, python3-psd-tools" hyperfine convert
# ImageMagick's own program, not a wrapper an environment may put earlier on PATH.
convert=$(command -v convert-im6.q16 || command -v convert)
bench_work
w=${size%x*}
h=${size#*x}
# Five full-size layers of smooth gradients and plasma-free patterns (deterministic), RLE.
layer() { echo "( -size ${w}x${h} gradient:$1 -type TrueColorAlpha -depth 16 )"; }
# shellcheck disable=SC2046
"$convert" -size "${w}x${h}" gradient:red-blue -type TrueColorAlpha -depth 16 $(layer blue-red) $(layer green-yellow) \
  $(layer white-black) $(layer cyan-magenta) $(layer orange-purple) -compress RLE im.psb
"$qv" convert im.psb ours.psb
cat >load_psdtools.py <<'PY'
import sys
from psd_tools import PSDImage
psd = PSDImage.open(sys.argv[1])
for layer in psd:
    layer.numpy()
PY
bench_machine
echo "im.psb: $(stat -c %s im.psb) bytes; ours.psb: $(stat -c %s ours.psb) bytes"
for input in im.psb ours.psb; do
  hyperfine --warmup 1 --runs "$runs" --export-json "convert-$input.json" \
    -n "qvtool convert $input" "$qv convert $input out.psb" \
    -n "ImageMagick convert $input" "$convert $input im-out.psb"
  hyperfine --warmup 1 --runs "$runs" --export-json "read-$input.json" \
    -n "qvtool layers $input, 1 thread" "$qv layers $input --threads 1" \
    -n "qvtool layers $input, 2 threads" "$qv layers $input --threads 2" \
    -n "qvtool layers $input, 8 threads" "$qv layers $input --threads 8" \
    -n "psd-tools $input, every layer" "/usr/bin/python3 load_psdtools.py $input"
done
bench_cpu convert-im.psb.json read-im.psb.json convert-ours.psb.json read-ours.psb.json
