#!/usr/bin/env bash
# Peak memory of the layered document against the core document alone: one PSD of many RGBA
# 8-bit layers (ImageMagick, RLE, deterministic gradients), then `/usr/bin/time -v` over
# `hmdoc info` and `hmdoc mip --all-layers --level 2` (every layer's level 2 built) and over
# `qvtool layers`, all under the same paging budget.
# Usage: bench/layereddoc/memory.sh BUILD-FOLDER [LAYERS] [WxH] [BUDGET-MB]   (a release tree)
set -euo pipefail
# shellcheck source=bench/lib.sh
. "$(dirname "$0")/../lib.sh"
usage="memory.sh BUILD-FOLDER [LAYERS] [WxH] [BUDGET-MB]"
bench_build "$usage" "${1:-}"
layers=${2:-300}
size=${3:-1500x1000}
budget=${4:-256}
hmdoc="$build/tools/hmdoc/hmdoc"
[ -x "$hmdoc" ] || { echo "hmdoc is not built in $build (build the hmdoc target)" >&2; exit 1; }
bench_require "imagemagick, time" convert /usr/bin/time
convert=$(command -v convert-im6.q16 || command -v convert)
bench_work
w=${size%x*}
h=${size#*x}
bench_magick_room $((layers + 1)) "$w" "$h"
colours=(red-blue blue-red green-yellow white-black cyan-magenta orange-purple navy-white yellow-green)
# The first picture is in colour: ImageMagick writes the whole file in grey (two channels a layer)
# when that one is grey, whatever -type the layers ask for.
args=(-size "${w}x${h}" gradient:white-orange -type TrueColorAlpha -depth 8)
for ((i = 0; i < layers; i++)); do
  args+=("(" -size "${w}x${h}" "gradient:${colours[$((i % ${#colours[@]}))]}" -set label "Layer $((i + 1))"
         -type TrueColorAlpha -depth 8 ")")
done
"$convert" "${args[@]}" -compress RLE layers.psd
bench_machine
mode=$(od -An -tu1 -j24 -N2 layers.psd | awk '{ print $1 * 256 + $2 }')
[ "$mode" = 3 ] || { echo "ImageMagick wrote colour mode $mode, not RGB (3)" >&2; exit 1; }
echo "layers.psd: $layers layers of ${w} x ${h} RGBA 8-bit, $(stat -c %s layers.psd) bytes; budget ${budget} MB"
# peak NAME COMMAND...: the command's peak resident set in MB and its wall time.
peak() {
  local name=$1
  shift
  /usr/bin/time -v -o time.txt "$@" >/dev/null
  local kb wall
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' time.txt)
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' time.txt)
  printf '| %s | %d | %s |\n' "$name" $((kb / 1024)) "$wall"
  echo "$((kb / 1024))" >"peak-$name.txt"
}
echo "| run | peak RSS (MB) | wall |"
echo "|---|---:|---|"
peak core "$qv" layers layers.psd --budget-mb "$budget"
peak info "$hmdoc" info layers.psd --json --cache-mb "$budget"
peak mip "$hmdoc" mip layers.psd --all-layers --level 2 --out /dev/null --cache-mb "$budget"
core=$(cat peak-core.txt)
doc=$(cat peak-info.txt)
mip=$(cat peak-mip.txt)
[ "$mip" -gt "$doc" ] && doc=$mip
echo "layered document over the core document alone: $((doc - core)) MB (goal: at most 64 MB);" \
  "its peak ${doc} MB against budget + 200 = $((budget + 200)) MB"
