#!/bin/bash
# The develop against its peers on one raw: our full-size 8-bit sRGB TIFF and JPEG and the 2048-px
# TIFF (qvstack render) beside LibRaw's own tool (dcraw_emu -w -o 1 -T), the same with libvips's
# JPEG (vips copy [Q=90]) and its half-size decode with vips thumbnail to 2048 px, and RawTherapee's
# and darktable's command-line tools where they are installed (for the record). Each chain runs as
# one process tree under bench/peakmem.py, pinned with taskset to 1 core and to 8, ours and the
# peer's paired run by run; the table gives the medians of wall time, processor time and peak
# resident size, and each output's block-mean PSNR against the scene (blockpsnr.py: one gain fitted,
# so that a tool's automatic brightening counts for nothing) when the scene's block means are found
# (make-sample-photo.py --scene-blocks; RAW's name with .scene.npy by default).
# Usage: bench/develop/peers.sh RAW [BUILD]   (BUILD: build/release of this tree by default)
#   RUNS (3), SCENE (the block means), README=0 leaves bench/README.md alone (by default the table
#   replaces the one between its develop-peers marks); CPUS1 (0) and CPUS8 (0-7), the processors
#   of the one-core and eight-core runs.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
[ -f "${1:-}" ] || { echo "usage: bench/develop/peers.sh RAW [BUILD]" >&2; exit 2; }
raw=$(realpath "$1")
build=$(realpath "${2:-$bench_root/build/release}")
qs="$build/tools/qvstack/qvstack"
[ -x "$qs" ] || { echo "qvstack is not built in $build (build the qvstack target)" >&2; exit 1; }
bench_require "libraw-bin" dcraw_emu
bench_require "libvips-tools" vips
runs=${RUNS:-3}
scene=${SCENE:-${raw%.*}.scene.npy}
[ -f "$scene" ] || scene=""
peakmem="$bench_root/bench/peakmem.py"
psnr="$bench_root/bench/develop/blockpsnr.py"
readme="$bench_root/bench/README.md"
bench_work

# The chains: a name, the output it writes, its command ({T} the thread count) and the curve its
# output is encoded with (dcraw_emu writes BT.709's by default).
names=() outputs=() commands=() curves=()
chain() { names+=("$1"); outputs+=("$2"); commands+=("$3"); curves+=("${4:-srgb}"); }
chain "ours full-size TIFF" ours.tif "$qs render '$raw' --profile srgb --depth 8 --threads {T} --out ours.tif"
chain "dcraw_emu -w -o 1 -T" peer.tif "dcraw_emu -w -o 1 -T -Z peer.tif '$raw'" bt709
chain "ours full-size JPEG" ours.jpg "$qs render '$raw' --profile srgb --depth 8 --threads {T} --out ours.jpg"
chain "dcraw_emu + vips copy [Q=90]" peer.jpg \
  "dcraw_emu -w -o 1 -T -Z d.tif '$raw' && vips copy d.tif 'peer.jpg[Q=90]' && rm -f d.tif" bt709
chain "ours 2048 px TIFF" ours2048.tif \
  "$qs render '$raw' --size 2048x2048 --profile srgb --depth 8 --threads {T} --out ours2048.tif"
chain "dcraw_emu -h + vips thumbnail" peer2048.tif \
  "dcraw_emu -h -w -o 1 -T -Z h.tif '$raw' && vips thumbnail h.tif peer2048.tif 2048 && rm -f h.tif" bt709
if command -v rawtherapee-cli >/dev/null; then
  chain "rawtherapee-cli (defaults)" rt.tif "rawtherapee-cli -o rt.tif -t -d -Y -c '$raw'"
fi
if command -v darktable-cli >/dev/null; then
  chain "darktable-cli (defaults)" dt.tif \
    "darktable-cli '$raw' dt.tif --core --configdir '$work/dt' --library :memory: >/dev/null"
fi

median() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
field() { /usr/bin/python3 -c "import json,sys; print(json.loads(sys.argv[1])['$2'])" "$1"; }

table="| work | cores | wall ms | processor ms | peak MiB | PSNR dB |"$'\n'"|---|---|---|---|---|---|"
echo "$(date -u +%FT%TZ) $(basename "$raw"), $runs runs, qvstack $(git -C "$bench_root" rev-parse --short HEAD)"
for cores in 1 8; do
  pin="taskset -c ${CPUS1:-0}"
  [ "$cores" = 8 ] && pin="taskset -c ${CPUS8:-0-7}"
  declare -A wall=() cpu=() rss=()
  for ((r = 0; r < runs; r++)); do
    for i in "${!names[@]}"; do
      cmd=${commands[$i]//\{T\}/$cores}
      line=$(/usr/bin/python3 "$peakmem" $pin bash -c "$cmd")
      [ "$(field "$line" status)" = 0 ] || { echo "failed: $cmd" >&2; exit 1; }
      wall[$i]+="$(field "$line" wall_s) " cpu[$i]+="$(field "$line" cpu_s) " rss[$i]+="$(field "$line" peak_mib) "
    done
  done
  for i in "${!names[@]}"; do
    w=$(tr ' ' '\n' <<<"${wall[$i]}" | grep . | median)
    c=$(tr ' ' '\n' <<<"${cpu[$i]}" | grep . | median)
    m=$(tr ' ' '\n' <<<"${rss[$i]}" | grep . | median)
    p="-"
    [ -n "$scene" ] && p=$(/usr/bin/python3 "$psnr" "$scene" "${outputs[$i]}" "${curves[$i]}")
    row=$(printf "| %s | %s | %.0f | %.0f | %.0f | %s |" "${names[$i]}" "$cores" \
      "$(echo "$w * 1000" | bc -l)" "$(echo "$c * 1000" | bc -l)" "$m" "$p")
    echo "$row"
    table+=$'\n'"$row"
  done
  unset wall cpu rss
done

if [ "${README:-1}" != 0 ] && grep -q '<!-- develop peers -->' "$readme"; then
  stamp="$(date -u +%F), $(basename "$raw"), medians of $runs paired runs, $(nproc) processors, $(git -C "$bench_root" rev-parse --short HEAD):"
  /usr/bin/python3 - "$readme" "$stamp"$'\n\n'"$table" <<'PY'
import re, sys
path, body = sys.argv[1], sys.argv[2]
text = open(path).read()
text = re.sub(r"(<!-- develop peers -->\n).*?(<!-- end develop peers -->)", lambda m: m.group(1) + body + "\n" + m.group(2),
              text, flags=re.S)
open(path, "w").write(text)
PY
  echo "table written to $readme"
fi
