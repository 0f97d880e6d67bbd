#!/usr/bin/env bash
# The command-line raw test against LibRaw's own decoder on the same files: COUNT generated 12 MP
# (4000 x 3000) CFA DNGs (tests/fixtures/dnggen.py, a developed preview of 1024 x 768 each), then
#  1. the full-decode pass alone: `qvtool raw FILE --json` a process a file (the document readers'
#     whole decode, the raw test's first read) against `dcraw_emu -T -6 -Z -` writing a 16-bit TIFF
#     of each to a pipe that discards it;
#  2. the whole run: `Vintrel --rawtest=FOLDER` (three reads a file, the histograms, the report),
#     with its peak memory (bench/peakmem.py).
# Pinned with taskset to the processors given (default 2-9); the median of RUNS alternated pairs.
# The table goes to stdout.
# Usage: bench/selftests/rawtest.sh BUILD [COUNT] [RUNS] [CPUS]   (a release tree with Vintrel, qvtool)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/bench/lib.sh"
build=$(cd "${1:?usage: bench/selftests/rawtest.sh BUILD [COUNT] [RUNS] [CPUS]}" && pwd)
count=${2:-100}
runs=${3:-3}
cpus=${4:-2-9}
vintrel="$build/app/Vintrel" qvtool="$build/tools/qvtool/qvtool"
for tool in "$vintrel" "$qvtool"; do [ -x "$tool" ] || { echo "$tool must be built in $build" >&2; exit 1; }; done
bench_require "libraw-bin" dcraw_emu
bench_work
export ZELK_HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen
mkdir -p "$ZELK_HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"
raws="$work/raws"
mkdir -p "$raws" "$work/peer" "$work/ours"
echo "making $count DNGs" >&2
for i in $(seq -w 1 "$count"); do
  /usr/bin/python3 "$top/tests/fixtures/dnggen.py" cfa "$raws/IMG_$i.dng" --size 4000x3000 --fill chart \
    --preview-size 1024x768 --preview developed:0
done

# seconds CMD...: the command's wall seconds, pinned.
seconds() {
  local start end
  start=$(date +%s.%N)
  taskset -c "$cpus" "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
ours_decode() { for f in "$raws"/*.dng; do "$qvtool" raw "$f" --json --engine "$top/platform/lumora/data" >/dev/null; done; }
peer_decode() { for f in "$raws"/*.dng; do dcraw_emu -T -6 -Z - "$f" >/dev/null; done; }
export -f ours_decode peer_decode
export raws work qvtool top

ours=() peer=()
for r in $(seq 1 "$runs"); do
  if [ $((r % 2)) -eq 1 ]; then
    ours+=("$(seconds bash -c ours_decode)")
    peer+=("$(seconds bash -c peer_decode)")
  else
    peer+=("$(seconds bash -c peer_decode)")
    ours+=("$(seconds bash -c ours_decode)")
  fi
done
median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
o=$(median "${ours[@]}") p=$(median "${peer[@]}")
whole=$(taskset -c "$cpus" /usr/bin/python3 "$top/bench/peakmem.py" "$vintrel" "--rawtest=$raws")
echo "$(bench_machine); load at the end $(cut -d" " -f1-3 /proc/loadavg)"
echo "| pass | ours (s) | dcraw_emu -T -6 (s) | ratio |"
echo "|---|---|---|---|"
printf '| full decode of %d 12 MP DNGs | %.2f | %.2f | %.2f |\n' "$count" "$o" "$p" "$(echo "$o / $p" | bc -l)"
echo "whole --rawtest run (three reads a file): $whole"
ls "$raws"/RAW_TEST_*.json >/dev/null
