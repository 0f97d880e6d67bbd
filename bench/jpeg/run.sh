#!/usr/bin/env bash
# The JPEG codec as whole processes against libjpeg's own tools and vipsthumbnail, on one core:
# full decode (`qvtool decode` against `djpeg`), 1/8 decode (`--size` against `djpeg -scale 1/8`),
# a 512-pixel preview (against `vipsthumbnail -s 512`) and encoding at quality 90 (`qvtool
# convert` of a JPEG, which decodes too, against `djpeg | cjpeg -quality 90` and `cjpeg` alone),
# on a 6000 x 4000 (24 MP) photograph-like JPEG made by `cjpeg -quality 92`.
# Usage: bench/jpeg/run.sh BUILD-FOLDER [CORE] [RUNS]   (a release tree; CORE defaults to 3)
set -euo pipefail
# shellcheck source=bench/lib.sh
. "$(dirname "$0")/../lib.sh"
bench_build "run.sh BUILD-FOLDER [CORE] [RUNS]" "${1:-}"
core=${2:-3}
runs=${3:-10}
bench_require "hyperfine, libjpeg-turbo-progs, libvips-tools" hyperfine cjpeg djpeg vipsthumbnail taskset
bench_work
export VIPS_CONCURRENCY=1
bench_photograph
cjpeg -quality 92 -outfile in.jpg in.ppm

bench_machine
echo "pinned to core $core; in.jpg: $(stat -c %s in.jpg) bytes"
pin="taskset -c $core"
hyperfine --warmup 2 --runs "$runs" -N --export-markdown decode.md \
  -n "qvtool decode" "$pin $qv decode in.jpg /dev/null" \
  -n "djpeg" "$pin djpeg -outfile /dev/null in.jpg"
hyperfine --warmup 2 --runs "$runs" -N --export-markdown eighth.md \
  -n "qvtool decode --size 750x500" "$pin $qv decode in.jpg q8.ppm --size 750x500" \
  -n "djpeg -scale 1/8 -dct fast" "$pin djpeg -scale 1/8 -dct fast -outfile d8.ppm in.jpg"
hyperfine --warmup 2 --runs "$runs" -N --export-markdown preview.md \
  -n "qvtool decode --size 512x512" "$pin $qv decode in.jpg q512.ppm --size 512x512" \
  -n "vipsthumbnail -s 512" "$pin vipsthumbnail -s 512 -o v512.jpg in.jpg"
hyperfine --warmup 2 --runs "$runs" --export-markdown encode.md \
  -n "qvtool convert --quality 90" "$pin $qv convert in.jpg out.jpg --quality 90 --no-metadata" \
  -n "djpeg | cjpeg -quality 90" "$pin sh -c 'djpeg in.jpg | cjpeg -quality 90 -outfile c.jpg'" \
  -n "cjpeg -quality 90 (from PPM)" "$pin cjpeg -quality 90 -outfile c2.jpg in.ppm"
# The same work: reduced decodes use the fast integer transform on both sides and agree.
cmp -s <(tail -c $((750 * 500 * 3)) q8.ppm) <(tail -c $((750 * 500 * 3)) d8.ppm) && echo "1/8 decode and djpeg -scale 1/8 -dct fast: same samples"
cat decode.md eighth.md preview.md encode.md
