#!/usr/bin/env bash
# The folder batch against its peers on the same generated 24 MP JPEGs (by default 500), each
# resized to 2048 pixels on its long edge and written as JPEG quality 90, one run after another
# on the same cores: `qvbatch folder --long-edge 2048 --format jpg --quality 90` (no develop
# step), a shell loop of `qvexport run` one photo a call with an equal export preset,
# `vipsthumbnail --size 2048 -o %s.jpg[Q=90]` over the files, and `mogrify -resize 2048x2048
# -quality 90` on copies; then the batch with a develop step (ToneEnhancerExposure=0.5). The peak
# resident memory of each batch comes from /usr/bin/time. Outputs are checked for their size.
# Usage: bench/batch/run.sh BUILD   (a tree with qvbatch, qvexport and qvstack; the figures mean
#        most from a release tree)   BATCH_BENCH_PHOTOS=N (500)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
build=$(cd "${1:?usage: bench/batch/run.sh BUILD}" && pwd)
qb="$build/tools/qvbatch/qvbatch"
qe="$build/tools/qvexport/qvexport"
qs="$build/tools/qvstack/qvstack"
[ -x "$qb" ] && [ -x "$qe" ] && [ -x "$qs" ] || { echo "qvbatch, qvexport and qvstack must be built in $build" >&2; exit 1; }
bench_require "imagemagick" convert mogrify
bench_require "libvips-tools" vipsthumbnail
bench_require "time" /usr/bin/time
bench_work
bench_machine
export QT_QPA_PLATFORM=offscreen
photos=${BATCH_BENCH_PHOTOS:-500}
ms() { echo $((($(date +%s%N) - $1) / 1000000)); }
bench_photograph
convert in.ppm -quality 92 base.jpg
rm -f in.ppm
mkdir -p src
for i in $(seq 1 "$photos"); do cp base.jpg "src/p$(printf %04d "$i").jpg"; done
echo "photos: $photos JPEGs of 6000x4000 ($(du -sh src | cut -f1))"
long_edge() { identify -format '%w %h' "$1" | awk '{ print ($1 > $2) ? $1 : $2 }'; }
check() {
  [ "$(find "$1" -maxdepth 1 -name '*.jpg' | wc -l)" -ge "$photos" ] ||
    { echo "$2 wrote $(find "$1" -maxdepth 1 -name '*.jpg' | wc -l) files" >&2; exit 1; }
  [ "$(long_edge "$(find "$1" -maxdepth 1 -name '*.jpg' | head -n 1)")" = 2048 ] || { echo "$2 did not write 2048 px" >&2; exit 1; }
}
peak() { sed -n 's/.*Maximum resident set size (kbytes): \([0-9]*\).*/\1/p' "$1" | awk '{ printf "%.0f", $1 / 1024 }'; }

mkdir -p batch
sync
start=$(date +%s%N)
/usr/bin/time -v "$qb" folder src --dest batch --long-edge 2048 --format jpg --quality 90 >batch.json 2>batch.time
batch_ms=$(ms "$start")
check batch qvbatch
batch_mb=$(peak batch.time)

"$qs" archive base.jpg --set ToneEnhancerExposure=0.5 --out ev.plist >/dev/null
mkdir -p developed
sync
start=$(date +%s%N)
/usr/bin/time -v "$qb" folder src --dest developed --step develop=@ev.plist --long-edge 2048 --format jpg --quality 90 \
  >developed.json 2>developed.time
developed_ms=$(ms "$start")
check developed "qvbatch with a develop step"
developed_mb=$(peak developed.time)

# Beside each photo in a subfolder (after the batches: no batch reads it).
cat >preset.json <<JSON
{"name": "Bench 2048", "fileType": 2, "quality": 90, "dest": 0, "subfolder": "exported", "subfolderEnabled": true,
 "resize": {"enabled": true, "type": 2, "resizeByLongEdge": 2048, "resizeByLongEdgeUnits": 1, "dontEnlarge": true}}
JSON
"$qe" preset add --json preset.json >/dev/null
sync
start=$(date +%s%N)
for f in src/*.jpg; do "$qe" run --preset "Bench 2048" "$f" >/dev/null 2>>qvexport.log; done
loop_ms=$(ms "$start")
check src/exported "the qvexport loop"

mkdir -p vips
sync
start=$(date +%s%N)
vipsthumbnail --size 2048 -o "$PWD/vips/%s.jpg[Q=90]" src/p*.jpg
vips_ms=$(ms "$start")
check vips vipsthumbnail

mkdir -p magick
cp src/*.jpg magick/
sync
start=$(date +%s%N)
mogrify -resize 2048x2048 -quality 90 magick/*.jpg
magick_ms=$(ms "$start")
check magick mogrify

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
echo "| run | ms | batch / it |"
echo "|---|---:|---:|"
echo "| qvbatch folder (resize only) | $batch_ms | 1.00 |"
echo "| mogrify | $magick_ms | $(ratio "$batch_ms" "$magick_ms") |"
echo "| qvexport loop | $loop_ms | $(ratio "$batch_ms" "$loop_ms") |"
echo "| vipsthumbnail | $vips_ms | $(ratio "$batch_ms" "$vips_ms") |"
echo "| qvbatch folder with a develop step | $developed_ms | |"
echo "peak resident: batch $batch_mb MB, with the develop step $developed_mb MB"
