#!/usr/bin/env bash
# DNG files as whole processes: a 6000 x 4000 (24 MP) rendered sRGB image written as a DNG
# (`qvtool convert` from a PNG), then that DNG read back by the DNG reader (`qvtool raw`, the raw
# engine declining the file, so the image-format interface reads it again with the DNG reader)
# against LibRaw's own tool decoding the same file (`dcraw_emu -T -o 1 -g 2.4 12.92 -W -r 1 1 1 1`),
# both on one core, then both with six threads on cores 2-7 (qvtool's --threads, the tool's
# OpenMP threads). The reader's pixels must not depend on the thread count: the script checks it.
# Usage: bench/codecs/dng.sh BUILD-FOLDER [CORE] [RUNS]   (a release tree; CORE defaults to 3)
set -euo pipefail
# shellcheck source=bench/lib.sh
. "$(dirname "$0")/../lib.sh"
bench_build "dng.sh BUILD-FOLDER [CORE] [RUNS]" "${1:-}"
core=${2:-3}
runs=${3:-3}
bench_require "hyperfine, libraw-bin, imagemagick" hyperfine dcraw_emu convert taskset
bench_work
export OMP_NUM_THREADS=1
convert -size 6000x4000 xc: -sparse-color bilinear '0,0 red 5999,0 yellow 0,3999 blue 5999,3999 white' \
  -attenuate 0.3 +noise Gaussian -depth 8 big.png
mkdir engine
printf 'Zelktest\tCFA One\n' > engine/cameras.txt
printf 'Zelktest\tCFA One\t64\t48\t1\n' > engine/camerasizes.txt
echo '#' > engine/isoranges.txt
bench_machine
pin="taskset -c $core"
hyperfine --warmup 1 --runs "$runs" -N --export-markdown dng-write.md --export-json dng-write.json \
  -n "qvtool convert big.png big.dng" "$pin $qv convert big.png big.dng"
echo "big.dng $(stat -c %s big.dng) bytes"
read_args="raw --json --engine engine"
dcraw_args="-T -o 1 -g 2.4 12.92 -W -r 1 1 1 1 -Z d.tiff big.dng"
hyperfine --warmup 1 --runs "$runs" -N --export-markdown dng-read.md --export-json dng-read.json \
  -n "qvtool raw (DNG reader), 1 thread" "$pin $qv $read_args big.dng" \
  -n "dcraw_emu $dcraw_args, 1 thread" "$pin dcraw_emu $dcraw_args"
hyperfine --warmup 1 --runs "$runs" -N --export-markdown dng-read6.md --export-json dng-read6.json \
  -n "qvtool raw (DNG reader), 6 threads" "taskset -c 2-7 $qv $read_args --threads 6 big.dng" \
  -n "dcraw_emu $dcraw_args, 6 threads" "env OMP_NUM_THREADS=6 taskset -c 2-7 dcraw_emu $dcraw_args"
$qv $read_args --threads 1 --out one.ppm big.dng >/dev/null
$qv $read_args --threads 6 --out six.ppm big.dng >/dev/null
cmp -s one.ppm six.ppm && echo "DNG reader: the same pixels on one and six threads" || echo "DNG reader: PIXELS DIFFER"
cat dng-write.md dng-read.md dng-read6.md
bench_cpu dng-write.json dng-read.json dng-read6.json
bench_machine
