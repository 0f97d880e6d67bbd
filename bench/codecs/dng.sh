#!/usr/bin/env bash
# DNG files as whole processes on one core: a 6000 x 4000 (24 MP) rendered sRGB image written as a
# DNG (`qvtool convert` from a PNG), then that DNG read back by the DNG reader (`qvtool raw`, the
# raw engine declining the file, so the image-format interface reads it again with the DNG reader)
# against LibRaw's own tool decoding the same file (`dcraw_emu -T -o 1 -g 2.4 12.92 -W -r 1 1 1 1`).
# Usage: bench/codecs/dng.sh BUILD-FOLDER [CORE] [RUNS]   (a release tree; CORE defaults to 3)
set -euo pipefail
build=$(cd "${1:?usage: dng.sh BUILD-FOLDER [CORE] [RUNS]}" && pwd)
core=${2:-3}
runs=${3:-3}
qv="$build/tools/qvtool/qvtool"
for tool in hyperfine dcraw_emu convert taskset; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (Debian: hyperfine, libraw-bin, imagemagick)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZELK_HOME="$work/home" OMP_NUM_THREADS=1
cd "$work"
convert -size 6000x4000 xc: -sparse-color bilinear '0,0 red 5999,0 yellow 0,3999 blue 5999,3999 white' \
  -attenuate 0.3 +noise Gaussian -depth 8 big.png
mkdir engine
printf 'Zelktest\tCFA One\n' > engine/cameras.txt
printf 'Zelktest\tCFA One\t64\t48\t1\n' > engine/camerasizes.txt
echo '#' > engine/isoranges.txt
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load: $(cut -d' ' -f1-3 /proc/loadavg)"
pin="taskset -c $core"
hyperfine --warmup 1 --runs "$runs" -N --export-markdown dng-write.md \
  -n "qvtool convert big.png big.dng" "$pin $qv convert big.png big.dng"
echo "big.dng $(stat -c %s big.dng) bytes"
hyperfine --warmup 1 --runs "$runs" -N --export-markdown dng-read.md \
  -n "qvtool raw (DNG reader, 8-bit sRGB)" "$pin $qv raw --json --engine engine big.dng" \
  -n "dcraw_emu -T -o 1 -g 2.4 12.92 -W -r 1 1 1 1" "$pin dcraw_emu -T -o 1 -g 2.4 12.92 -W -r 1 1 1 1 -Z d.tiff big.dng"
cat dng-write.md dng-read.md
