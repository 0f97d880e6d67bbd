#!/usr/bin/env bash
# The preview service as a whole: `qvpreview bench` over COUNT raw files written by rawgen.py
# (CR2 and DNG alternating, WIDTHxHEIGHT JPEG previews), then the same files again with the disk
# cache filled, and a first-screen row (60 visible cells queued above the rest, warm and
# --cold). The peer in the same run: exiftool's preview extraction (one batch) followed by
# vipsthumbnail of the extracted JPEGs through xargs -P with our worker count. Each on all cores
# and pinned to two (taskset -c 0,1). Then JPEGS photographs of WIDTHxHEIGHT (copies of one
# generated picture) against vipsthumbnail alone, the same ways. The files are deleted at the end.
# The service's workers run at nice 10, so the peer runs a second time at nice 10 too: on
# processors shared with other work that is the like-for-like row.
# Usage: bench/previews/service.sh BUILD-FOLDER [COUNT] [WIDTHxHEIGHT] [RUNS] [JPEGS]   (a release tree;
#        JPEGS 0 leaves the photographs out; PAIR=2,3 pins the two-processor rows elsewhere than 0,1)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/lib.sh
. "$here/../lib.sh"
bench_build "service.sh BUILD-FOLDER [COUNT] [WIDTHxHEIGHT] [RUNS] [JPEGS]" "${1:-}"
count=${2:-2000}
size=${3:-6000x4000}
runs=${4:-3}
jpegs=${5:-200}
qp="$build/tools/qvpreview/qvpreview"
[ -x "$qp" ] || { echo "qvpreview is not built in $build (build the qvpreview target)" >&2; exit 1; }
bench_require "hyperfine, libimage-exiftool-perl, libvips-tools, imagemagick" hyperfine exiftool vipsthumbnail convert taskset
bench_work
mkdir -p raw ref thumbs jpeg
/usr/bin/python3 "$here/../../tests/fixtures/rawgen.py" "$work/raw" --bench "$count" "$size"
if [ "$jpegs" -gt 0 ]; then
  # A photograph's work for the decoder: smooth colour with fine noise, at quality 92.
  convert -seed 1 -size "$size" plasma:fractal -attenuate 0.3 +noise Gaussian -quality 92 jpeg/p0000.jpg
  for i in $(seq 1 $((jpegs - 1))); do cp jpeg/p0000.jpg "jpeg/p$(printf %04d "$i").jpg"; done
fi
cores=$(nproc)  # the processors this run may use (taskset narrows them)
workers=$(( cores >= 3 ? cores - 2 : 1 ))
bench_machine
echo "$count raw files of $(du -sh raw | cut -f1), previews $size, $workers workers"
peer() { # $1: worker count
  echo "exiftool -q -b -PreviewImage -w! ref/%f.%e.jpg raw/* && ls ref/*.jpg | VIPS_CONCURRENCY=1 xargs -P $1 -n 16 vipsthumbnail -s 640x640 -o $work/thumbs/%s.png"
}
for pin in "" "taskset -c ${PAIR:-0,1}"; do
  w=$workers
  [ -n "$pin" ] && w=2
  label=${pin:+, pinned to 2 cores}
  rm -rf cache
  hyperfine --warmup 1 --runs "$runs" --export-json "bench$w.json" \
    -n "qvpreview bench --size 640x640 ($w workers$label)" "$pin $qp bench raw --size 640x640 --threads $w" \
    -n "exiftool + vipsthumbnail -P $w$label" "$pin bash -c '$(peer "$w")'" \
    -n "exiftool + vipsthumbnail -P $w$label, at nice 10" "$pin nice -n 10 bash -c '$(peer "$w")'"
  bench_cpu "bench$w.json"
  # One row of our own figures (latency percentiles, CPU per file, memory).
  $pin "$qp" bench raw --size 640x640 --threads "$w"
  # The disk cache filled, then hit.
  $pin "$qp" bench raw --size 640x640 --threads "$w" --cache cache >/dev/null
  echo "disk-cache hits:"; $pin "$qp" bench raw --size 640x640 --threads "$w" --cache cache
  # The first screen: 60 visible cells above the rest, warm and cold.
  echo "first screen (warm):"; $pin "$qp" bench raw --size 640x640 --threads "$w" --first-screen 60
  echo "first screen (--cold):"; $pin "$qp" bench raw --size 640x640 --threads "$w" --first-screen 60 --cold
  # The first 60 in name order (no pipe into head: under pipefail its early end would stop the script).
  visible=(raw/*)
  printf '%s\n' "${visible[@]:0:60}" > first60
  echo "peer over the same 60 files:"
  hyperfine --runs "$runs" -n "exiftool + vipsthumbnail over 60 files$label" \
    "$pin bash -c 'rm -rf ref60 && mkdir ref60 && exiftool -q -b -PreviewImage -w! ref60/%f.%e.jpg \$(cat first60) && ls ref60/*.jpg | VIPS_CONCURRENCY=1 xargs -P $w -n 4 vipsthumbnail -s 640x640 -o $work/thumbs/%s.png'"
done
[ "$jpegs" -gt 0 ] || exit 0
echo "$jpegs photographs of $size, $(du -sh jpeg | cut -f1)"
for pin in "" "taskset -c ${PAIR:-0,1}"; do
  w=$workers
  [ -n "$pin" ] && w=2
  label=${pin:+, pinned to 2 cores}
  hyperfine --warmup 1 --runs "$runs" --export-json "jpeg$w.json" \
    -n "qvpreview bench --size 640x640 of the photographs ($w workers$label)" "$pin $qp bench jpeg --size 640x640 --threads $w" \
    -n "vipsthumbnail -P $w$label" \
    "$pin bash -c 'ls $work/jpeg/*.jpg | VIPS_CONCURRENCY=1 xargs -P $w -n 8 vipsthumbnail -s 640x640 -o $work/thumbs/%s.png'"
  bench_cpu "jpeg$w.json"
  $pin "$qp" bench jpeg --size 640x640 --threads "$w"
done
