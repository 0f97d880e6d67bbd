#!/bin/sh
# The retouch strokes: a heal of radius 50 px on a 24 MP photo from the release until the photo at
# fit shows it (goal < 500 ms, no gap of the main thread over 50 ms), and the heal's and the
# eraser's own work on their region at most 1.2 times cv::seamlessClone and cv::inpaint (Telea)
# called directly on the same region; bench_retouch on processors 0-7 (CPUS to choose others),
# one JSON line per run.
# usage: bench/tools/retouch.sh BUILD [RUNS]   (a release tree configured with -DZELK_BUILD_BENCH=ON)
set -eu
B=$1 RUNS=${2:-3} CPUS=${CPUS:-0-7}
[ -x "$B/bench/tools/bench_retouch" ] || { echo "bench_retouch is not built in $B" >&2; exit 1; }
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
export ZELK_HOME="$t/home"
mkdir -p "$ZELK_HOME" && chmod 700 "$ZELK_HOME"
for r in $(seq "$RUNS"); do
  echo "load $(cut -d' ' -f1 /proc/loadavg)"
  taskset -c "$CPUS" "$B/bench/tools/bench_retouch"
done
