#!/bin/sh
# The masking brush: a 300 px soft brush, 200 dabs on a 24 MP mask, each from its point until the
# mask holds it (goal p99 < 8 ms) and until a 1920 x 1080 frame at fit shows it (goal p99 < 33
# ms), beside the same dabs drawn naively with OpenCV in the same run (goal: no slower per dab);
# bench_brush on processors 0-7, one JSON line per run.
# usage: bench/tools/brush.sh BUILD [RUNS]   (a release tree configured with -DZELK_BUILD_BENCH=ON)
set -eu
B=$1 RUNS=${2:-3}
[ -x "$B/bench/tools/bench_brush" ] || { echo "bench_brush is not built in $B" >&2; exit 1; }
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
export ZELK_HOME="$t/home"
mkdir -p "$ZELK_HOME" && chmod 700 "$ZELK_HOME"
for r in $(seq "$RUNS"); do
  echo "load $(cut -d' ' -f1 /proc/loadavg)"
  QT_QPA_PLATFORM=offscreen taskset -c 0-7 "$B/bench/tools/bench_brush"
done
