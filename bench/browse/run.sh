#!/bin/bash
# The first browse screen a user waits for: the release Vintrel under a private X server opening
# its Pictures folder of N raw files (rawgen --bench N 2048x1365), pinned to each processor set of
# CORE_SETS, read from its trace's "browse: first screen complete <ms from the open> ms, <n>
# cells, longest main-thread gap <ms> ms" line. Cases:
#   (a) a folder never seen (nothing catalogued), name sort, pages warm
#   (b) catalogued beforehand (qvcatalog add), capture-date sort, pages warm, no disk cache yet
#   (c) as (b) with the files' pages dropped (posix_fadvise per file, never a machine-wide drop)
#   (d) a second visit of (b)'s home: the fast-browse disk cache serves the cells
# Each row also gives the process's CPU (user + system) when the line came and the load average;
# after each table, what held the main thread longest in each case (the trace's named step and event).
# Peers over exactly the files of (a)'s first screen, in its order, at its cell size, with
# hyperfine on the same processors: exiftool -b -PreviewImage -w followed by vipsthumbnail
# (VIPS_CONCURRENCY = the processors), and qvtool previews --json --kinds 0x004 over the same
# files in one process at the cell size and at the size the grid asks its previews at (traced as
# "browse: preview request WxH"; the same work for the same files: our time over it is the browse
# machinery's);
# and exiftool -XMP:Rating=3 on one file, the whole-command peer of bench_browse's rating change.
# With KIND=jpeg the folder holds N copies of one 2048 x 1365 JPEG instead, and the first peer is
# vipsthumbnail over (a)'s visible files (they have no embedded preview to extract).
# usage: bench/browse/run.sh BUILD [N]     (a release tree with Vintrel, qvcatalog, qvsettings, qvtool)
#   CORE_SETS="2-9 2,3" (default) bench/browse/run.sh build/bench 10000
#   KIND=jpeg CORE_SETS="0,1" bench/browse/run.sh build/release 10000
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ -z "${DISPLAY:-}" ]; then exec "$root/scripts/with-xvfb.sh" bash "$0" "$@"; fi
. "$here/../lib.sh"
bench_build "run.sh BUILD [N]" "${1:-}"
n=${2:-10000}
CORE_SETS=${CORE_SETS:-"2-9 2,3"}
vintrel="$build/app/Vintrel"
qc="$build/tools/qvcatalog/qvcatalog"
qs="$build/tools/qvsettings/qvsettings"
for tool in "$vintrel" "$qc" "$qs"; do [ -x "$tool" ] || { echo "$tool is not built" >&2; exit 1; }; done
bench_require "hyperfine libimage-exiftool-perl libvips-tools" hyperfine exiftool vipsthumbnail
bench_work
bench_machine
unset QT_QPA_PLATFORM
export DBUS_SESSION_BUS_ADDRESS=disabled: QT_XCB_GL_INTEGRATION=none
kind=${KIND:-raw}
case "$kind" in
  raw) /usr/bin/python3 "$root/tests/fixtures/rawgen.py" "$work/Pictures" --bench "$n" 2048x1365 >/dev/null ;;
  jpeg)
    mkdir -p "$work/Pictures"
    /usr/bin/python3 - "$work/Pictures/jpeg-00000.jpg" <<'PY'
import sys
import numpy as np
from PIL import Image
w, h = 2048, 1365
y, x = np.mgrid[0:h, 0:w]
noise = np.random.default_rng(1).integers(0, 60, (h, w))
pixels = np.stack([x * 255 // w, y * 255 // h, (x + y) * 127 // (w + h) + noise], -1).clip(0, 255).astype("uint8")
Image.fromarray(pixels).save(sys.argv[1], quality=90)
PY
    for i in $(seq 1 $((n - 1))); do cp "$work/Pictures/jpeg-00000.jpg" "$work/Pictures/$(printf 'jpeg-%05d.jpg' "$i")"; done ;;
  *) echo "KIND is raw or jpeg" >&2; exit 1 ;;
esac
hz=$(getconf CLK_TCK)

warm_pages() { cat "$1"/* >/dev/null; }

# home NAME SORT: a fresh home holding the Pictures folder (moved in) and the sort setting.
home() {
  local previous=${ZELK_HOME:-}
  export ZELK_HOME="$work/$1" XDG_RUNTIME_DIR="$work/$1-runtime"
  mkdir -p "$ZELK_HOME" && mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
  if [ -d "$work/Pictures" ]; then mv "$work/Pictures" "$ZELK_HOME/Pictures"; fi
  if [ -n "$previous" ] && [ -d "$previous/Pictures" ] && [ "$previous" != "$ZELK_HOME" ]; then
    mv "$previous/Pictures" "$ZELK_HOME/Pictures"
  fi
  "$qs" set BrowseSortType "$2" --as int >/dev/null
  "$qs" set BrowseSortAscending true --as bool >/dev/null
}

# launch CORES CASE: Vintrel pinned to CORES until its first browse screen; one table row, and
# the screen's cells in $work/cells (index x y w h path).
launch() {
  local cores=$1 label=$2 trace="$work/trace" pid l0 line ticks deadline
  l0=$(bench_load)
  # The last launch's trace must not answer for this one before the new process writes it.
  rm -f "$trace"
  bench_first_screen "$cores" "$vintrel" "$trace"
  ticks=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  sleep 0.5  # the cell lines follow the first-screen line
  kill -TERM "$pid"
  # A quit while a background task still runs asks whether to quit: no one answers it here.
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "(the quit of $label waited on a question after 10 s: ended with SIGKILL)" >>"$work/notes"
    kill -KILL "$pid"
  fi
  wait "$pid" 2>/dev/null || true
  sed -n 's/.*browse: cell \([0-9]*\) \(-\{0,1\}[0-9]*\) \(-\{0,1\}[0-9]*\) \([0-9]*\) \([0-9]*\) \(.*\)$/\1 \2 \3 \4 \5 \6/p' \
    "$trace" >"$work/cells"
  set -- $(echo "$line" | sed -n 's/^\([0-9]*\) .*first screen complete \([0-9]*\) ms, \([0-9]*\) cells, longest main-thread gap \([0-9]*\) ms.*/\1 \2 \3 \4/p')
  echo "| $cores | $label | $2 | $1 | $3 | $4 | $((ticks * 1000 / hz)) | $l0 |"
  # What held the main thread longest (the trace names the step and the event).
  echo "$label: $(sed -n 's/.*browse: longest main-thread gap \(.*\)$/\1/p' "$trace" | head -n 1)" >>"$work/gaps"
  first_ms=$2
  # The size the grid asked the previews at (older builds do not trace it).
  request=$(sed -n 's/.*browse: preview request \([0-9]*x[0-9]*\)$/\1/p' "$trace" | head -n 1)
}

for cores in $CORE_SETS; do
  workers=$(taskset -c "$cores" nproc)
  echo
  echo "processors $cores ($workers), N = $n:"
  echo "| cores | case | open to first screen ms | since process start ms | cells | longest gap ms | process CPU ms | load |"
  echo "|---|---|---:|---:|---:|---:|---:|---:|"
  home "a-$cores" 4
  warm_pages "$ZELK_HOME/Pictures"
  launch "$cores" "(a) never seen, name sort, warm"
  a_ms=$first_ms
  cp "$work/cells" "$work/cells-a"
  # The peers over (a)'s visible files, in its order, at its cell size.
  cut -d' ' -f6- "$work/cells-a" >"$work/files.txt"
  set -- $(head -1 "$work/cells-a")
  size="${4}x${5}"
  files=$(wc -l <"$work/files.txt")
  warm_pages "$ZELK_HOME/Pictures"
  if [ "$kind" = jpeg ]; then
    peer_name="vipsthumbnail ($files files, $size)"
    cat >"$work/peer.sh" <<EOF
rm -rf "$work/peer" && mkdir -p "$work/peer" &&
xargs -d '\n' -a "$work/files.txt" env VIPS_CONCURRENCY=$workers vipsthumbnail -s $size -o "$work/peer/%s-t.jpg"
EOF
  else
    peer_name="exiftool + vipsthumbnail ($files files, $size)"
    cat >"$work/peer.sh" <<EOF
rm -rf "$work/peer" && mkdir -p "$work/peer" &&
exiftool -q -b -PreviewImage -w "$work/peer/%f.jpg" -@ "$work/files.txt" &&
VIPS_CONCURRENCY=$workers vipsthumbnail -s $size -o "$work/peer/%s-t.jpg" "$work"/peer/*.jpg
EOF
  fi
  cp "$(head -1 "$work/files.txt")" "$work/one-raw"
  mapfile -t list <"$work/files.txt"
  printf '%q ' "$qv" previews "${list[@]}" --json --kinds 0x004 --size "$size" >"$work/qvtool.sh"
  echo ">/dev/null" >>"$work/qvtool.sh"
  # The same extraction at the size the grid asks its previews at (the same work for the same files).
  request=${request:-${REQUEST_SIZE:-632x632}}
  printf '%q ' "$qv" previews "${list[@]}" --json --kinds 0x004 --size "$request" >"$work/qvtool-request.sh"
  echo ">/dev/null" >>"$work/qvtool-request.sh"
  taskset -c "$cores" hyperfine -N --warmup 1 --runs 5 --export-json "$work/peers.json" \
    -n "$peer_name" "bash $work/peer.sh" \
    -n "qvtool previews --kinds 0x004 ($files files, $size)" "bash $work/qvtool.sh" \
    -n "qvtool previews --kinds 0x004 ($files files, $request: the grid's request)" "bash $work/qvtool-request.sh" \
    -n "exiftool -XMP:Rating=3 on one file (the rating change's peer)" \
    "exiftool -q -overwrite_original -XMP:Rating=3 $work/one-raw" >/dev/null 2>&1
  { echo "peers on $cores (warm, load $(bench_load)):"; bench_cpu "$work/peers.json"; } >"$work/peers.txt"
  q_ms=$(/usr/bin/python3 -c 'import json,sys; print(int(json.load(open(sys.argv[1]))["results"][1]["mean"]*1000))' \
    "$work/peers.json")
  r_ms=$(/usr/bin/python3 -c 'import json,sys; print(int(json.load(open(sys.argv[1]))["results"][2]["mean"]*1000))' \
    "$work/peers.json")
  home "b-$cores" 3
  add_start=$(date +%s%N)
  "$qc" add "$ZELK_HOME/Pictures" >/dev/null
  add_ms=$(( ($(date +%s%N) - add_start) / 1000000 ))
  warm_pages "$ZELK_HOME/Pictures"
  launch "$cores" "(b) catalogued, capture-date sort, warm"
  b_ms=$first_ms
  launch "$cores" "(d) second visit (fast-browse cache)"
  d_ms=$first_ms
  home "c-$cores" 3
  "$qc" add "$ZELK_HOME/Pictures" >/dev/null
  bench_drop_pages "$ZELK_HOME/Pictures"
  launch "$cores" "(c) catalogued, capture-date sort, cold"
  c_ms=$first_ms
  echo "(qvcatalog add of the $n files beforehand: $add_ms ms)"
  echo "longest gaps by cause on $cores:"; cat "$work/gaps"; rm -f "$work/gaps"
  cat "$work/peers.txt"
  if [ -f "$work/notes" ]; then cat "$work/notes"; rm -f "$work/notes"; fi

  echo "ratio to qvtool previews ($q_ms ms): (a) $(awk "BEGIN { printf \"%.1f\", $a_ms / $q_ms }")," \
    "(b) $(awk "BEGIN { printf \"%.1f\", $b_ms / $q_ms }"), (c) $(awk "BEGIN { printf \"%.1f\", $c_ms / $q_ms }")," \
    "(d) $(awk "BEGIN { printf \"%.1f\", $d_ms / $q_ms }")"
  echo "ratio to qvtool previews at the grid's request $request ($r_ms ms): (a) $(awk "BEGIN { printf \"%.1f\", $a_ms / $r_ms }")," \
    "(b) $(awk "BEGIN { printf \"%.1f\", $b_ms / $r_ms }"), (c) $(awk "BEGIN { printf \"%.1f\", $c_ms / $r_ms }")," \
    "(d) $(awk "BEGIN { printf \"%.1f\", $d_ms / $r_ms }")"
  mv "$ZELK_HOME/Pictures" "$work/Pictures"
  unset ZELK_HOME
done
