#!/usr/bin/env bash
# The TIFF, PNG and JPEG 2000 codecs as whole processes against ImageMagick and OpenJPEG's own
# tools, on one core: a 6000 x 4000 (24 MP) photograph-like picture as a 16-bit LZW TIFF read
# (`qvtool decode` against `convert ... ppm:`, vips recorded) and written (`qvtool convert` of
# the TIFF to a TIFF, which decodes too, against `convert -compress lzw`), as an 8-bit PNG read and
# written the same way, and as a JP2 decoded and encoded (against `opj_decompress` and
# `opj_compress`, both lossless).
# Usage: bench/codecs/run.sh BUILD-FOLDER [CORE] [RUNS]   (a release tree; CORE defaults to 3)
set -euo pipefail
# shellcheck source=bench/lib.sh
. "$(dirname "$0")/../lib.sh"
bench_build "run.sh BUILD-FOLDER [CORE] [RUNS]" "${1:-}"
core=${2:-3}
runs=${3:-5}
bench_require "hyperfine, imagemagick, libvips-tools, libopenjp2-tools" hyperfine convert vips opj_compress \
  opj_decompress taskset
bench_work
export VIPS_CONCURRENCY=1 MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1
bench_photograph --deep
mv in.ppm in8.ppm
convert in16.ppm -depth 16 -compress lzw in16.tif
convert in8.ppm PNG24:in8.png
opj_compress -quiet -i in8.ppm -o in8.jp2

bench_machine
echo "pinned to core $core; in16.tif $(stat -c %s in16.tif), in8.png $(stat -c %s in8.png), in8.jp2 $(stat -c %s in8.jp2) bytes"
pin="taskset -c $core"
hyperfine --warmup 1 --runs "$runs" -N --export-markdown tiff-read.md \
  -n "qvtool decode (TIFF 16-bit LZW)" "$pin $qv decode in16.tif q.ppm" \
  -n "convert tif ppm" "$pin convert in16.tif m.ppm" \
  -n "vips copy tif ppm" "$pin vips copy in16.tif v.ppm"
hyperfine --warmup 1 --runs "$runs" -N --export-markdown tiff-write.md \
  -n "qvtool convert tif tif (LZW in, none out)" "$pin $qv convert in16.tif out.tif --no-metadata" \
  -n "convert tif -compress none tif" "$pin convert in16.tif -compress none m.tif" \
  -n "convert tif -compress lzw tif" "$pin convert in16.tif -compress lzw m2.tif"
hyperfine --warmup 1 --runs "$runs" -N --export-markdown png-read.md \
  -n "qvtool decode (PNG)" "$pin $qv decode in8.png q.ppm" \
  -n "convert png ppm" "$pin convert in8.png m.ppm" \
  -n "vips copy png ppm" "$pin vips copy in8.png v.ppm"
hyperfine --warmup 1 --runs "$runs" -N --export-markdown png-write.md \
  -n "qvtool convert png png" "$pin $qv convert in8.png out.png --no-metadata" \
  -n "convert png png" "$pin convert in8.png PNG24:m.png" \
  -n "vips copy png png" "$pin vips copy in8.png v.png"
hyperfine --warmup 1 --runs "$runs" -N --export-markdown jp2-read.md \
  -n "qvtool decode (JP2)" "$pin $qv decode in8.jp2 q.ppm" \
  -n "opj_decompress" "$pin opj_decompress -quiet -i in8.jp2 -o o.ppm"
hyperfine --warmup 1 --runs "$runs" -N --export-markdown jp2-write.md \
  -n "qvtool convert jp2 jp2 (decode + lossless encode)" "$pin $qv convert in8.jp2 out.jp2" \
  -n "opj_decompress + opj_compress" "$pin sh -c 'opj_decompress -quiet -i in8.jp2 -o o2.ppm && opj_compress -quiet -i o2.ppm -o o2.jp2'" \
  -n "opj_compress (from PPM)" "$pin opj_compress -quiet -i in8.ppm -o o3.jp2"
cmp -s <(tail -c $((6000 * 4000 * 3)) q.ppm) <(tail -c $((6000 * 4000 * 3)) o.ppm) && echo "JP2 decode and opj_decompress: same samples"
cat tiff-read.md tiff-write.md png-read.md png-write.md jp2-read.md jp2-write.md
