#!/bin/sh
# The mask tools: a mask bug's handle dragged over a 24 MP photo until a 1920 x 1080 frame at fit
# shows it (goal p99 < 33 ms, and at most 1.3 times the same frame with the bug's mask off), and
# the quick mask's refine of a 1024 x 683 view region (goal < 1.5 s, the main thread painting at
# least 10 frames a second meanwhile, at most 1.2 times cv::grabCut called directly on the same
# picture and seeds); bench_masks on processors CPUS (0-7), one JSON line per run. The drag is
# timed three ways: with the bench's own composition of the frame, with the frame rendered whole by
# the stack's renderer beside the same render with the mask off, and as the view asks for it (a
# view's request drawn over its last frame where the mask changed) beside a view's request with the
# mask off.
# usage: bench/tools/masks.sh BUILD [RUNS]   (a release tree configured with -DZELK_BUILD_BENCH=ON)
set -eu
B=$1 RUNS=${2:-3} CPUS=${CPUS:-0-7}
[ -x "$B/bench/tools/bench_masks" ] || { echo "bench_masks is not built in $B" >&2; exit 1; }
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
export ZELK_HOME="$t/home"
mkdir -p "$ZELK_HOME" && chmod 700 "$ZELK_HOME"
for r in $(seq "$RUNS"); do
  echo "load $(cut -d' ' -f1 /proc/loadavg)"
  QT_QPA_PLATFORM=offscreen taskset -c "$CPUS" "$B/bench/tools/bench_masks"
done
