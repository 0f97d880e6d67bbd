#!/bin/sh
# The space bar's hand: 60 steps of 20 points over a 24 MP photo at 100 % in a 1920 x 1080
# preview, each step until a current frame is painted (goal p99 < 16 ms), and in the same run the
# raster floor, a bare widget's drawImage of the same frame (goal p99 <= 1.3 x the floor's).
# usage: [CPUS=LIST] bench/tools/pan.sh BUILD [RUNS]   (a release tree with -DZELK_BUILD_BENCH=ON)
exec "$(dirname "$0")/view_bench.sh" bench_pan "$@"
