#!/usr/bin/env bash
# Large images within the image budget, as whole commands beside their peers in one run: the
# 160 x 120 preview of a 30000 x 30000 PNG and of a Deflate TIFF (`qvpreview render` against
# `vipsthumbnail`), a 1024 x 1024 gray picture resized to 65536 x 65536 (`qvtool resize` against
# `vips resize`, both Lanczos-3 on every processor), the composite save of a 30000 x 30000 JPEG as a
# PSD under a 64 MB budget (`hmdoc open --save-as psd --cache-mb 64` against ImageMagick's
# `convert`), and a PSD of 4,000 layers of 100 x 100 read as a layered document (`hmdoc info`
# against psd-tools holding every layer's pixels). Each row: wall and processor time, the peak
# resident set and our anonymous part (bench/peakmem.py). With a second build folder (the tree
# before a change) its commands run too, and their outputs must equal this build's byte for byte
# before any figure is printed. The files (about 5 GB at the peak) are deleted at the end.
# Usage: bench/codecs/memory.sh BUILD-FOLDER [BEFORE-BUILD-FOLDER]   (release trees)
set -euo pipefail
# shellcheck source=bench/lib.sh
. "$(dirname "$0")/../lib.sh"
bench_build "memory.sh BUILD-FOLDER [BEFORE-BUILD-FOLDER]" "${1:-}"
root=$bench_root
before=${2:-}
[ -z "$before" ] || before=$(cd "$before" && pwd)
bench_require "libvips-tools, imagemagick, python3-psd-tools, time" vips vipsthumbnail convert /usr/bin/time
bench_work
for tool in qvpreview hmdoc; do
  [ -x "$build/tools/$tool/$tool" ] || { echo "$tool is not built in $build" >&2; exit 1; }
done
# A tree of before runs its own libraries (its programs' run paths name its own folder anyway;
# the environment keeps them from this build's should the trees have been moved).
run_in() {  # run_in BUILD TOOL ARGS...
  local tree=$1 tool=$2
  shift 2
  env LD_LIBRARY_PATH="$tree/document:$tree/core:$tree/platform/cf:$tree/platform/dnssd" \
    "$tree/tools/$tool/$tool" "$@"
}
peak() { "$root/bench/peakmem.py" "$@"; }

# The files: a flat 30000 x 30000 picture (the decoders' work, not the coders') as PNG, Deflate
# TIFF and JPEG; a 1024 x 1024 gray noise picture; 4,000 layers of 100 x 100 over 1000 x 1000.
vips black b.v 30000 30000 --bands 3
vips linear b.v big.v 1 64 --uchar
vips copy big.v big.png
vips copy big.v "big.tif[compression=deflate]"
vips copy big.v big.jpg
rm -f b.v big.v
vips gaussnoise n.v 1024 1024
vips cast n.v small.pgm uchar
rm -f n.v
/usr/bin/python3 - <<'PY'
import struct
count, side, doc = 4000, 100, 1000
records, data = [], []
for i in range(count):
    top, left = (i // 129 * 7) % (doc - side), (i % 129) * 7
    plane = side * side
    extra = struct.pack(">II", 0, 0) + bytes([4]) + b"L%03d" % (i % 1000)
    extra += b"\0" * ((4 - len(extra) % 4) % 4)
    records.append(struct.pack(">iiiiH", top, left, top + side, left + side, 4) +
                   b"".join(struct.pack(">hI", c, 2 + plane) for c in (-1, 0, 1, 2)) + b"8BIMnorm" +
                   bytes([255, 0, 0, 0]) + struct.pack(">I", len(extra)) + extra)
    for value in (255, i * 37 % 256, i * 91 % 256, i * 53 % 256):
        data.append(struct.pack(">H", 0) + bytes([value]) * plane)
info = struct.pack(">h", count) + b"".join(records) + b"".join(data)
info += b"\0" * (len(info) % 2)
block = struct.pack(">I", len(info)) + info + struct.pack(">I", 0)
with open("layers.psd", "wb") as f:
    f.write(b"8BPS" + struct.pack(">H", 1) + b"\0" * 6 + struct.pack(">HIIHH", 3, doc, doc, 8, 3))
    f.write(struct.pack(">II", 0, 0) + struct.pack(">I", len(block)) + block + struct.pack(">H", 0))
    for v in (40, 80, 120):
        f.write(bytes([v]) * (doc * doc))
PY
mkdir -p ours old
threads=$(nproc)
bench_magick_room 2 30000 30000  # ImageMagick's cache of the save's peer (the picture and its copy for the file), on disk past 1 GiB
bench_machine
echo "big.png $(stat -c %s big.png), big.tif $(stat -c %s big.tif), big.jpg $(stat -c %s big.jpg), layers.psd $(stat -c %s layers.psd) bytes; $threads processors"

# Each row's commands, ours (a tree given as its first word) and the peer's.
rows=(preview-png preview-tiff resize save layers)
ours_cmd() {  # ours_cmd ROW TREE OUT-FOLDER
  local tree=$2 out=$3
  case $1 in
    preview-png) echo "run_in $tree qvpreview render --size 160x120 big.png --out $out" ;;
    preview-tiff) echo "run_in $tree qvpreview render --size 160x120 big.tif --out $out" ;;
    resize) echo "run_in $tree qvtool resize small.pgm $out/huge.pgm 65536 65536 --filter lanczos3 --threads $threads" ;;
    save) echo "run_in $tree hmdoc open big.jpg --save-as psd $out/big.psd --cache-mb 64" ;;
    layers) echo "run_in $tree hmdoc info layers.psd --json" ;;
  esac
}
peer_cmd() {
  case $1 in
    preview-png) echo "vipsthumbnail big.png -s 160x120 -o peer-png.png" ;;
    preview-tiff) echo "vipsthumbnail big.tif -s 160x120 -o peer-tif.png" ;;
    resize) echo "env VIPS_CONCURRENCY=$threads vips resize small.pgm peer-huge.v 64 --kernel lanczos3" ;;
    save) echo "convert big.jpg peer.psd" ;;
    layers) echo "/usr/bin/python3 -c 'from psd_tools import PSDImage; layers = [l.topil() for l in PSDImage.open(\"layers.psd\")]'" ;;
  esac
}
export -f run_in
measure() {  # measure COMMAND...: the JSON line of peakmem.py for a shell command
  peak bash -c "$*"
}

# Outputs first: with a tree of before, each of our commands must write the same bytes.
if [ -n "$before" ]; then
  for row in "${rows[@]}"; do
    rm -rf ours old && mkdir ours old
    if [ "$row" = layers ]; then
      eval "$(ours_cmd "$row" "$build" ours)" >ours/info.json
    else
      eval "$(ours_cmd "$row" "$build" ours)" >/dev/null
    fi
    # The tree of before may not get through a row on a machine short of memory (its previews
    # of these files took 5 to 6 GB): that row is then not compared, and says so.
    status=0
    if [ "$row" = layers ]; then
      eval "$(ours_cmd "$row" "$before" old)" >old/info.json || status=$?
    else
      eval "$(ours_cmd "$row" "$before" old)" >/dev/null || status=$?
    fi
    if [ "$status" -ne 0 ]; then
      echo "outputs compared: $row: the tree of before failed (exit $status): not compared"
    else
      for f in ours/*; do
        cmp -s "$f" "old/$(basename "$f")" || { echo "outputs compared: $row: $(basename "$f") DIFFERS" >&2; exit 1; }
      done
      echo "outputs compared: $row: the same bytes as before"
    fi
    rm -rf ours/* old/*
  done
fi

echo "| row | load | ours: wall / CPU / peak / anonymous | before: wall / CPU / peak | peer | peer: wall / CPU / peak |"
echo "|---|---:|---:|---:|---|---:|"
for row in "${rows[@]}"; do
  load=$(cut -d' ' -f1 /proc/loadavg)
  o=$(measure "$(ours_cmd "$row" "$build" ours)")
  rm -rf ours/*
  b='{}'
  if [ -n "$before" ]; then
    b=$(measure "$(ours_cmd "$row" "$before" old)" || true)
    rm -rf old/*
  fi
  p=$(measure "$(peer_cmd "$row")")
  rm -f peer-* peer.psd
  /usr/bin/python3 - "$row" "$load" "$o" "$b" "$p" "$(peer_cmd "$row")" <<'PY'
import json, sys
row, load, o, b, p, peer = sys.argv[1], sys.argv[2], *(json.loads(x) for x in sys.argv[3:6]), sys.argv[6]
fig = lambda r: f"{r['wall_s']:.1f} s / {r['cpu_s']:.1f} s / {r['peak_mib']:.0f} MiB" if r else "-"
status = lambda r: "" if not r or r["status"] == 0 else f" (exit {r['status']})"
print(f"| {row} | {load} | {fig(o)} / {o['anon_mib']:.0f} MiB{status(o)} | {fig(b)}{status(b)} | `{peer}` | "
      f"{fig(p)}{status(p)} |")
PY
done
bench_machine
