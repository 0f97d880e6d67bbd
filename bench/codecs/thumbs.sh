#!/usr/bin/env bash
# Thumbnails of a folder of JPEGs read from the disk, not the page cache: `qvpreview bench` with one
# worker against `vipsthumbnail -s SIDE` in one process (VIPS_CONCURRENCY=1; at nice 0 and at our
# workers' nice 10), all pinned to CORE,
# in ROUNDS interleaved rounds (the order turned about each round). Before each timed command every
# file's pages are evicted (`vmtouch -e`, per file: the machine's other work keeps its cache). The
# files are COUNT copies of one 24 MP photograph-like JPEG (the codec table's picture, cjpeg -q 92).
# Outputs first: our thumbnail of the first file and vipsthumbnail's have the same size, the box
# fitted with the aspect kept; the mean difference of their samples is printed. BEFORE=TREE (a copy
# of a release tree of an earlier commit) adds its qvpreview to each round, its libraries taken from
# that tree, once its thumbnail has been found equal to ours pixel for pixel.
# Usage: [BEFORE=TREE] bench/codecs/thumbs.sh BUILD-FOLDER [CORE] [ROUNDS] [COUNT] [SIDE]
#        (a release tree with qvpreview; CORE 3, ROUNDS 3, COUNT 1000, SIDE 256 unless given)
set -euo pipefail
# shellcheck source=bench/lib.sh
. "$(dirname "$0")/../lib.sh"
bench_build "thumbs.sh BUILD-FOLDER [CORE] [ROUNDS] [COUNT] [SIDE]" "${1:-}"
core=${2:-3}
rounds=${3:-3}
count=${4:-1000}
side=${5:-256}
qp="$build/tools/qvpreview/qvpreview"
[ -x "$qp" ] || { echo "qvpreview is not built in $build (build the qvpreview target)" >&2; exit 1; }
bench_require "libjpeg-turbo-progs, libvips-tools, vmtouch, python3-numpy, python3-pil, time" cjpeg vipsthumbnail \
  vmtouch taskset /usr/bin/time
before=
if [ -n "${BEFORE:-}" ]; then before=$(cd "$BEFORE" && pwd); fi
bench_work
export VIPS_CONCURRENCY=1 OMP_NUM_THREADS=1
bench_photograph
mkdir -p files ours vips
cjpeg -quality 92 -outfile files/p0000.jpg in.ppm
rm in.ppm
for i in $(seq 1 $((count - 1))); do cp files/p0000.jpg "files/p$(printf %04d "$i").jpg"; done
sync

# Outputs first.
"$qp" render --size "${side}x$side" files/p0000.jpg --out ours >/dev/null
vipsthumbnail -s "$side" -o "$work/vips/%s.png" files/p0000.jpg
/usr/bin/python3 - ours/p0000.jpg.png vips/p0000.png "$side" <<'PY'
import sys
import numpy as np
from PIL import Image
a, b = (np.asarray(Image.open(p).convert("RGB"), dtype=np.int16) for p in sys.argv[1:3])
side = int(sys.argv[3])
if a.shape != b.shape or max(a.shape[:2]) != side:
    sys.exit(f"outputs compared: sizes differ: ours {a.shape[1]} x {a.shape[0]}, vips {b.shape[1]} x {b.shape[0]}")
print(f"outputs compared: both {a.shape[1]} x {a.shape[0]}; mean sample difference {np.abs(a - b).mean():.2f}, "
      f"largest {np.abs(a - b).max()} (different resamplers)")
PY
# The service's workers run at nice 10: the peer runs at nice 0 and at nice 10, which is what
# matters when other work shares the processor.
names=("ours (qvpreview bench, 1 worker)" "vipsthumbnail -s $side" "vipsthumbnail -s $side, nice 10")
cmds=("$qp bench files --size ${side}x$side --threads 1"
  "vipsthumbnail -s $side -o $work/vips/%s.jpg files/*.jpg"
  "nice -n 10 vipsthumbnail -s $side -o $work/vips/%s.jpg files/*.jpg")
if [ -n "$before" ]; then
  libs="$before/document:$before/core:$before/platform/cf:$before/platform/dnssd"
  mkdir -p oldout
  LD_LIBRARY_PATH=$libs "$before/tools/qvpreview/qvpreview" render --size "${side}x$side" files/p0000.jpg \
    --out oldout >/dev/null
  /usr/bin/python3 -c "
import sys
from PIL import Image
a, b = (Image.open(p).convert('RGBA') for p in sys.argv[1:3])
sys.exit(0 if a.size == b.size and a.tobytes() == b.tobytes() else 'outputs compared: the earlier tree DIFFERS')
" ours/p0000.jpg.png oldout/p0000.jpg.png
  echo "outputs compared: the earlier tree's thumbnail: same pixels"
  names+=("before (qvpreview bench, 1 worker)")
  cmds+=("LD_LIBRARY_PATH=$libs $before/tools/qvpreview/qvpreview bench files --size ${side}x$side --threads 1")
fi

bench_machine
echo "$count copies of one 6000 x 4000 JPEG ($(stat -c %s files/p0000.jpg) bytes each), ${side}-px box, core $core, cold (pages evicted per file), $rounds rounds"
cold() { sync; vmtouch -q -e files; }
# The block device under the files, for its read requests during each command (the machine's
# other work counts too: a share of them, not a figure of ours alone).
dev=$(lsblk -no pkname "$(df --output=source files | tail -1)" 2>/dev/null | head -1)
[ -n "$dev" ] || dev=$(basename "$(df --output=source files | tail -1)")
disk() { awk '{ print $1, $3 }' "/sys/block/$dev/stat" 2>/dev/null || echo "0 0"; }
printf '| round | command | load | wall | user + system | %s reads during it: requests, MB, KB a request |\n|---|---|---:|---:|---:|---:|\n' "$dev"
for round in $(seq 1 "$rounds"); do
  order=($(seq 0 $((${#cmds[@]} - 1))))
  [ $((round % 2)) -eq 0 ] && order=($(seq $((${#cmds[@]} - 1)) -1 0))
  for i in "${order[@]}"; do
    cold
    load=$(cut -d' ' -f1 /proc/loadavg)
    read -r r0 s0 <<<"$(disk)"
    times=$(/usr/bin/time -f "%e %U %S" taskset -c "$core" bash -c "${cmds[$i]} >/dev/null" 2>&1 | tail -1)
    read -r r1 s1 <<<"$(disk)"
    set -- $times
    requests=$((r1 - r0)) mb=$(((s1 - s0) / 2048))
    printf '| %d | %s | %s | %.1f s | %.1f s | %d, %d, %d |\n' "$round" "${names[$i]}" "$load" "$1" \
      "$(echo "$2 + $3" | bc)" "$requests" "$mb" "$(((s1 - s0) / 2 / (requests > 0 ? requests : 1)))"
  done
done
