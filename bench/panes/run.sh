#!/usr/bin/env bash
# The filter panes as users wait for them (offscreen): bench_panes on 8 processors (0-7) and on two
# (0,1), the load before each:
#   column       the develop column's four panes (generated tables of 20 sliders) made and bound
#                to a photo's stack, and rebound to the next photo's (reinitialize + reload);
#   slider_step  1,000 moving steps of a bound slider, from its value change to the return of the
#                pane's handler (the render excluded), beside a plain QSlider whose valueChanged sets
#                the parameter and calls stackChanged(false) directly (the floor), p50 and p99.
# Usage: bench/panes/run.sh BUILD   (a release tree with bench_panes)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
bench_build "bench/panes/run.sh BUILD" "${1:-}"
bp="$build/bench/panes/bench_panes"
[ -x "$bp" ] || { echo "bench_panes is not built in $build" >&2; exit 1; }
bench_require "util-linux" taskset
bench_work
bench_machine
for cpus in 0-7 0,1; do
  echo "cpus $cpus, load $(bench_load)"
  QT_QPA_PLATFORM=offscreen taskset -c "$cpus" "$bp"
done
