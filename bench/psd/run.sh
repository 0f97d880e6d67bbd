#!/usr/bin/env bash
# Layered files as whole processes: a 16-bit, 5-layer PSB (made by ImageMagick, then written
# again by our writer) read and written by `qvtool convert in.psb out.psb` against ImageMagick's
# `convert in.psb out.psb`; read alone by `qvtool layers` with 1, 2 and 8 threads against
# psd-tools loading every layer's pixels.
# Usage: bench/psd/run.sh BUILD-FOLDER [WIDTHxHEIGHT] [RUNS]   (a release tree; 6000x4000 = 24 MP)
set -euo pipefail
build=$(cd "${1:?usage: run.sh BUILD-FOLDER [WIDTHxHEIGHT] [RUNS]}" && pwd)
size=${2:-6000x4000}
runs=${3:-5}
qv="$build/tools/qvtool/qvtool"
for tool in hyperfine convert; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (Debian: hyperfine, imagemagick)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZELK_HOME="$work/home"
cd "$work"
w=${size%x*}
h=${size#*x}
# Five full-size layers of smooth gradients and plasma-free patterns (deterministic), RLE.
layer() { echo "( -size ${w}x${h} gradient:$1 -type TrueColorAlpha -depth 16 )"; }
# shellcheck disable=SC2046
convert -size "${w}x${h}" gradient:red-blue -type TrueColorAlpha -depth 16 $(layer blue-red) $(layer green-yellow) \
  $(layer white-black) $(layer cyan-magenta) $(layer orange-purple) -compress RLE im.psb
"$qv" convert im.psb ours.psb
cat >load_psdtools.py <<'PY'
import sys
from psd_tools import PSDImage
psd = PSDImage.open(sys.argv[1])
for layer in psd:
    layer.numpy()
PY
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "im.psb: $(stat -c %s im.psb) bytes; ours.psb: $(stat -c %s ours.psb) bytes"
for input in im.psb ours.psb; do
  hyperfine --warmup 1 --runs "$runs" --export-markdown "convert-$input.md" \
    -n "qvtool convert $input" "$qv convert $input out.psb" \
    -n "ImageMagick convert $input" "convert $input im-out.psb"
  hyperfine --warmup 1 --runs "$runs" --export-markdown "read-$input.md" \
    -n "qvtool layers, 1 thread" "$qv layers $input --threads 1" \
    -n "qvtool layers, 2 threads" "$qv layers $input --threads 2" \
    -n "qvtool layers, 8 threads" "$qv layers $input --threads 8" \
    -n "psd-tools, every layer" "/usr/bin/python3 load_psdtools.py $input"
done
cat ./*.md
