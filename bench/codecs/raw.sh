#!/usr/bin/env bash
# The camera raw path as whole processes against LibRaw's own tool, on one core: a synthetic
# 6000 x 4000 (24 MP) CFA DNG decoded by the LibRaw reader (`qvtool decode` of a ".raw" copy,
# which the factory sends to LibRaw; into the default paged storage, then with --memory into
# memory images) against `dcraw_emu` with the same settings (16 bits, camera white balance,
# sRGB), all writing a PPM; the outputs are compared sample for sample. Then the raw engine's
# half-size proxy (`qvtool raw --proxy`, the test camera listed for the engine, a ".nef" copy)
# against `dcraw_emu -h` with the engine's settings (ProPhoto, gamma 2.2).
# Usage: bench/codecs/raw.sh BUILD-FOLDER [CORE] [RUNS]   (a release tree; CORE defaults to 3)
set -euo pipefail
build=$(cd "${1:?usage: raw.sh BUILD-FOLDER [CORE] [RUNS]}" && pwd)
core=${2:-3}
runs=${3:-5}
qv="$build/tools/qvtool/qvtool"
here=$(cd "$(dirname "$0")" && pwd)
for tool in hyperfine dcraw_emu taskset; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (Debian: hyperfine, libraw-bin)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZELK_HOME="$work/home" OMP_NUM_THREADS=1
cd "$work"
/usr/bin/python3 "$here/../../tests/fixtures/dnggen.py" cfa big.dng --size 6000x4000
cp big.dng big.raw
cp big.dng big.nef
mkdir engine
printf 'Zelktest\tCFA One\n' > engine/cameras.txt
printf 'Zelktest\tCFA One\t6000\t4000\t1\n' > engine/camerasizes.txt
echo '#' > engine/isoranges.txt
echo "machine: $(getconf _NPROCESSORS_ONLN) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "pinned to core $core; big.dng $(stat -c %s big.dng) bytes"
pin="taskset -c $core"
hyperfine --warmup 1 --runs "$runs" -N --export-markdown raw-decode.md \
  -n "qvtool decode (LibRaw reader, 16-bit sRGB)" "$pin $qv decode big.raw q.ppm" \
  -n "qvtool decode --memory (memory images)" "$pin $qv decode --memory big.raw m.ppm" \
  -n "dcraw_emu -6 -w -o 1" "$pin dcraw_emu -6 -w -o 1 -Z d.ppm big.dng"
cmp -s <(tail -c $((6000 * 4000 * 6)) q.ppm) <(tail -c $((6000 * 4000 * 6)) d.ppm) && echo "LibRaw reader and dcraw_emu: same samples"
cmp -s q.ppm m.ppm && echo "LibRaw reader, paged and memory images: same file"
hyperfine --warmup 1 --runs "$runs" -N --export-markdown raw-proxy.md \
  -n "qvtool raw --proxy 3000x2000 (raw engine)" "$pin $qv raw --json --engine engine --proxy 3000x2000 big.nef" \
  -n "dcraw_emu -h -6 -w -o 4 -g 2.2 0" "$pin dcraw_emu -h -6 -w -o 4 -g 2.2 0 -Z h.ppm big.dng"
cat raw-decode.md raw-proxy.md
