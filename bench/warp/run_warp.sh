#!/bin/sh
# Runs every case of bench_warp in its own process, so that each peak resident size
# belongs to one case. Usage: bench/warp/run_warp.sh [build/bench] [min seconds]
build=${1:-build/bench}
min=${2:-1}
bin="$build/bench/warp/bench_warp"
for peer in Own OpenCV; do
  for method in 2 3; do
    for threads in 1 0; do
      "$bin" --benchmark_filter="^$peer/method:$method/threads:$threads/" --benchmark_min_time="$min" \
        --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "_(median|mean) "
    done
  done
done
