#!/bin/bash
# The browse grid's first screen and idle cost: qvgrid show over a folder of N raw files (rawgen
# --bench), not yet catalogued and catalogued, cold (the files' pages dropped with
# posix_fadvise) and warm; the time to the first complete screen, the CPU over 10 s idle after
# it, and the peers: exiftool's embedded previews plus vipsthumbnail over the visible files, and
# qvpreview bench --first-screen over the same folder.
# usage: bench/browse/grid.sh BUILD [N]     (a release tree with qvgrid, qvpreview and qvtool)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib.sh"
bench_build "grid.sh BUILD [N]" "${1:-}"
n=${2:-10000}
grid="$build/tools/qvgrid/qvgrid"
preview="$build/tools/qvpreview/qvpreview"
[ -x "$grid" ] || { echo "qvgrid is not built in $build" >&2; exit 1; }
bench_require "xvfb" Xvfb
bench_work
bench_machine
root=$(cd "$here/../.." && pwd)
/usr/bin/python3 "$root/tests/fixtures/rawgen.py" "$work/raws" --bench "$n" 2048x1365 >/dev/null

drop_pages() {
  /usr/bin/python3 - "$1" <<'PY'
import os, sys
for dirpath, _, files in os.walk(sys.argv[1]):
    for name in files:
        fd = os.open(os.path.join(dirpath, name), os.O_RDONLY)
        os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        os.close(fd)
PY
}

# run LABEL: one qvgrid run with --stay; its JSON line and its CPU over 10 s idle afterwards.
run() {
  local label=$1 out="$work/$1.out" pid ticks0 ticks1 hz
  "$root/scripts/with-xvfb.sh" "$grid" show --folder "$work/raws" --stay >"$out" 2>/dev/null &
  pid=$!
  for _ in $(seq 1 1200); do grep -q ms_to_first_screen "$out" 2>/dev/null && break; sleep 0.1; done
  local child
  child=$(pgrep -P "$pid" -f qvgrid | head -1 || true)
  hz=$(getconf CLK_TCK)
  if [ -n "$child" ]; then
    ticks0=$(awk '{print $14+$15}' "/proc/$child/stat")
    sleep 10
    ticks1=$(awk '{print $14+$15}' "/proc/$child/stat")
    kill -TERM "$child" 2>/dev/null || true
  else
    ticks0=0; ticks1=0
  fi
  wait "$pid" 2>/dev/null || true
  echo "| $label | $(grep ms_to_first_screen "$out" | tail -1) | $(( (ticks1 - ticks0) * 1000 / hz )) ms |"
}

echo "| run | first screen | idle CPU over 10 s |"
echo "|---|---|---:|"
drop_pages "$work/raws"
run "not catalogued, cold"
run "catalogued, warm"
drop_pages "$work/raws"
run "catalogued, cold"

# Peers over the files of the first screen (the first 90 names).
if command -v exiftool >/dev/null && command -v vipsthumbnail >/dev/null; then
  mapfile -t first < <(ls "$work/raws" | sort | head -90)
  mkdir -p "$work/peer"
  start=$(date +%s%N)
  (cd "$work/raws" && exiftool -q -b -PreviewImage -w "$work/peer/%f.jpg" "${first[@]}")
  vipsthumbnail -s 160 -o "$work/peer/%s-t.jpg" "$work"/peer/*.jpg 2>/dev/null || true
  echo "peer exiftool + vipsthumbnail over 90 files: $(( ($(date +%s%N) - start) / 1000000 )) ms"
fi
if [ -x "$preview" ]; then
  echo "qvpreview bench --first-screen 90: $("$preview" bench "$work/raws" --size 1024x1024 --first-screen 90 | tail -1)"
fi
