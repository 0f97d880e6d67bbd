#!/bin/sh
# The crop tool: a grip drag of 4 x 60 steps (in and out, twice) over a 24 MP photo at fit in a 1920 x 1080 preview, each
# step until the overlay is painted again (goal p99 < 16 ms, no render during the drag), and in
# the same run the raster floor, a bare widget's drawImage of the same frame (goal p99 <= 1.3 x
# the floor's).
# usage: [CPUS=LIST] bench/tools/crop.sh BUILD [RUNS]   (a release tree with -DZELK_BUILD_BENCH=ON)
exec "$(dirname "$0")/view_bench.sh" bench_crop "$@"
