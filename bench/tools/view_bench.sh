#!/bin/sh
# Runs a preview benchmark of this folder (bench_crop, bench_pan) RUNS times under Xvfb on the
# processors CPUS (0-7 unless given), from a fresh ZELK_HOME, one JSON line per run.
# usage: [CPUS=LIST] bench/tools/view_bench.sh NAME BUILD [RUNS]
set -eu
NAME=$1 B=$2 RUNS=${3:-3}
SRC=$(cd "$(dirname "$0")/../.." && pwd)
[ -x "$B/bench/tools/$NAME" ] || { echo "$NAME is not built in $B (configure with -DZELK_BUILD_BENCH=ON)" >&2; exit 1; }
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
export ZELK_HOME="$t/home"
mkdir -p "$ZELK_HOME" && chmod 700 "$ZELK_HOME"
for r in $(seq "$RUNS"); do
  echo "load $(cut -d' ' -f1 /proc/loadavg)"
  QT_XCB_GL_INTEGRATION=none taskset -c "${CPUS:-0-7}" "$SRC/scripts/with-xvfb.sh" "$B/bench/tools/$NAME"
done
