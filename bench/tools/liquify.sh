#!/bin/sh
# A liquify stroke's live preview: a push stroke dragged over a 1920 x 1080 view-size photo, each
# step the strokes' field made and the photo rendered through it (goal p99 < 33 ms a step), beside
# the peer: vips mapim (bilinear) with the same map of source places on the same photo, the median
# of 20 runs less the median of 20 of vips copy (its reading, writing and start; goal: our step at
# most 1.5 times the peer's map). bench_liquify and the
# peer on processors 0-7 (CPUS to choose others), one JSON line and the peer's figures per run.
# usage: bench/tools/liquify.sh BUILD [RUNS]   (a release tree configured with -DZELK_BUILD_BENCH=ON)
set -eu
B=$1 RUNS=${2:-3} CPUS=${CPUS:-0-7}
[ -x "$B/bench/tools/bench_liquify" ] || { echo "bench_liquify is not built in $B" >&2; exit 1; }
command -v vips >/dev/null || { echo "vips is missing (Debian: libvips-tools)" >&2; exit 1; }
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
export ZELK_HOME="$t/home"
mkdir -p "$ZELK_HOME" && chmod 700 "$ZELK_HOME"
now_ms() { date +%s%3N; }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
# runs OUT CMD...: the milliseconds of 20 runs of CMD on the processors chosen, one a line in OUT.
runs() {
  out=$1
  shift
  : >"$out"
  for _ in $(seq 20); do
    start=$(now_ms)
    taskset -c "$CPUS" "$@"
    echo $(($(now_ms) - start)) >>"$out"
  done
}
for r in $(seq "$RUNS"); do
  echo "load $(cut -d' ' -f1 /proc/loadavg)"
  taskset -c "$CPUS" "$B/bench/tools/bench_liquify" "$t"
  vips rawload "$t/photo.raw" "$t/photo.v" 1920 1080 3 --format ushort
  vips rawload "$t/map.raw" "$t/map.v" 1920 1080 2 --format float
  runs "$t/mapim.txt" vips mapim "$t/photo.v" "$t/mapped.v" "$t/map.v" --interpolate bilinear
  runs "$t/copy.txt" vips copy "$t/photo.v" "$t/copied.v"
  m=$(median <"$t/mapim.txt") c=$(median <"$t/copy.txt")
  echo "{\"peer_mapim_ms\": $m, \"peer_copy_ms\": $c, \"peer_map_ms\": $((m - c))}"
done
