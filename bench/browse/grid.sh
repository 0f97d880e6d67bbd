#!/bin/bash
# The browse grid's first screen and idle cost: qvgrid show over a folder of N raw files (rawgen
# --bench), not yet catalogued and catalogued, cold (the files' pages dropped with
# posix_fadvise, never a machine-wide drop) and warm, on each set of processors in CORE_SETS
# (taskset; Xvfb and the tool share them); the time to the first complete screen (from the start
# and from the open), the main thread's longest gap from the open, the process's CPU (user +
# system) until then, the time until the catalogue's loader has read the metadata the open left it
# (a folder never catalogued is listed from its directory entries first), the CPU over 10 s idle
# after that, and the peers on the same processors:
# exiftool's embedded previews plus vipsthumbnail over the visible files (hyperfine), and
# qvpreview bench --first-screen over the same folder, at the cell size and at the grid's own
# request size (grid / service at the same request is the grid's own cost).
# usage: bench/browse/grid.sh BUILD [N]     (a release tree with qvgrid, qvpreview and qvtool)
#   CORE_SETS="2-9 2,3" (default) bench/browse/grid.sh build/bench 10000
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib.sh"
bench_build "grid.sh BUILD [N]" "${1:-}"
n=${2:-10000}
CORE_SETS=${CORE_SETS:-"2-9 2,3"}
grid="$build/tools/qvgrid/qvgrid"
preview="$build/tools/qvpreview/qvpreview"
[ -x "$grid" ] || { echo "qvgrid is not built in $build" >&2; exit 1; }
bench_require "xvfb" Xvfb
bench_work
bench_machine
root=$(cd "$here/../.." && pwd)
/usr/bin/python3 "$root/tests/fixtures/rawgen.py" "$work/raws" --bench "$n" 2048x1365 >/dev/null

count() { sed -n "s/.*\"$1\":\([0-9.]*\).*/\1/p" "$2" | tail -1; }
# The first-screen line's value (the catalogue-idle line after it repeats cpu_ms).
first() { sed -n "s/.*\"$1\":\([0-9.]*\).*/\1/p" "$2" | head -1; }

# run CORES LABEL: one qvgrid run with --stay pinned to CORES; its figures and its CPU over 10 s
# idle afterwards. The last one's visible count is kept in $visible for the peers.
run() {
  local cores=$1 label=$2 out="$work/run.out" pid child ticks0 ticks1 hz l0
  l0=$(bench_load)
  taskset -c "$cores" "$root/scripts/with-xvfb.sh" "$grid" show --folder "$work/raws" --stay >"$out" 2>/dev/null &
  pid=$!
  for _ in $(seq 1 1800); do grep -q ms_to_first_screen "$out" 2>/dev/null && break; sleep 0.1; done
  # A folder never catalogued is listed from its directory entries; the loader reads its files'
  # metadata after the first screen: the idle time is measured once that is done.
  for _ in $(seq 1 6000); do grep -q ms_to_catalogue_idle "$out" 2>/dev/null && break; sleep 0.1; done
  child=$(pgrep -P "$pid" -f qvgrid | head -1 || true)
  hz=$(getconf CLK_TCK)
  ticks0=0 ticks1=0
  if [ -n "$child" ]; then
    ticks0=$(awk '{print $14+$15}' "/proc/$child/stat")
    sleep 10
    ticks1=$(awk '{print $14+$15}' "/proc/$child/stat")
    kill -TERM "$child" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
  visible=$(count visible "$out")
  request="$(count request_width "$out")x$(count request_height "$out")"
  echo "$label: $(sed -n 's/.*"longest_gap_cause":"\([^"]*\)".*/\1/p' "$out" | tail -1)" >>"$work/gaps"
  echo "| $cores | $label | $(count ms_to_first_screen "$out") | $(count ms_open_to_first_screen "$out") |" \
    "$(count longest_gap_ms "$out") | $(first cpu_ms "$out" | awk "{ printf \"%d\", \$1 }") | $visible / $(count pictures "$out") |" \
    "$(count ms_to_catalogue_idle "$out") | $(( (ticks1 - ticks0) * 1000 / hz )) | $l0 |"
}

for cores in $CORE_SETS; do
  workers=$(taskset -c "$cores" nproc)
  rm -rf "$ZELK_HOME" && mkdir -p "$ZELK_HOME"
  echo
  echo "processors $cores ($workers):"
  echo "| cores | run | ms from start | ms from open | longest gap ms | CPU ms | visible / pictures | catalogue idle, ms from start | idle CPU ms / 10 s | load |"
  echo "|---|---|---:|---:|---:|---:|---|---:|---:|---:|"
  bench_drop_pages "$work/raws"
  run "$cores" "not catalogued, cold"
  run "$cores" "catalogued, warm"
  bench_drop_pages "$work/raws"
  run "$cores" "catalogued, cold"
  echo "longest gaps by cause on $cores:"; cat "$work/gaps"; rm -f "$work/gaps"

  # Peers over the files of the first screen (the first names, as many as the grid showed).
  if command -v exiftool >/dev/null && command -v vipsthumbnail >/dev/null && command -v hyperfine >/dev/null; then
    ls "$work/raws" | sort | awk -v n="${visible:-90}" "NR <= n" >"$work/first.txt"
    cat >"$work/peer.sh" <<EOF
rm -rf "$work/peer" && mkdir -p "$work/peer" && cd "$work/raws" &&
exiftool -q -b -PreviewImage -w "$work/peer/%f.jpg" -@ "$work/first.txt" &&
VIPS_CONCURRENCY=$workers vipsthumbnail -s 160x120 -o "$work/peer/%s-t.jpg" "$work"/peer/*.jpg
EOF
    taskset -c "$cores" hyperfine -N --warmup 1 --runs 5 --export-json "$work/peer.json" "bash $work/peer.sh" >/dev/null 2>&1
    echo "peer exiftool + vipsthumbnail over ${visible:-90} files (warm, load $(bench_load)):"
    bench_cpu "$work/peer.json"
  fi
  if [ -x "$preview" ]; then
    # In the home the grid catalogued: the files' keys exist, as they do for the grid's runs. At the
    # cell size and at the size the grid asks its previews at (the same work as the grid's).
    [ "$request" != "x" ] || request=632x632
    for size in 160x120 "$request"; do
      echo "qvpreview bench --first-screen ${visible:-90} --size $size --threads $workers (catalogued, cold, load $(bench_load)):"
      taskset -c "$cores" "$preview" bench "$work/raws" --size "$size" --threads "$workers" \
        --first-screen "${visible:-90}" --cold | tail -1
    done
  fi
done
