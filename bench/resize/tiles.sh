#!/bin/sh
# Tiles and gallery wrap: a generated 3000 x 2000 photo at 200 % cut into 4 x 4 tiles with a 0.25 in
# overlap by qvresize, each tile compared with vips extract_area of the untiled render of the same
# settings (16-bit TIFF, no tolerance) and the tiled render timed beside the untiled one (goal: at
# most 1.2 times); Reflect wings (no softening) against vips embed --extend mirror (mean difference
# over the whole wrapped picture, in 16-bit steps); and 20 catalogued photos exported tiled and
# untiled by qvexport run (goal: at most 1.2 times). Both comparisons are timed in RUNS pairs
# (default 7) that alternate which goes first, pinned to CPUS (default 2-9) with taskset; each
# pair's ratio is taken and the median of those printed beside the medians of the times.
# usage: bench/resize/tiles.sh BUILD [RUNS] [CPUS]   (release tree with tools built)
set -eu
B=$(cd "${1:?usage: tiles.sh BUILD [RUNS] [CPUS]}" && pwd)
RUNS=${2:-7}
CPUS=${3:-2-9}
HERE=$(cd "$(dirname "$0")" && pwd)
QR=$B/tools/qvresize/qvresize
QE=$B/tools/qvexport/qvexport
QC=$B/tools/qvcatalog/qvcatalog
for tool in "$QR" "$QE" "$QC"; do [ -x "$tool" ] || { echo "no $tool" >&2; exit 1; }; done
W=$(mktemp -d "${TMPDIR:-/tmp}/tiles-bench.XXXXXX")
trap 'rm -rf "$W"' EXIT
export QT_QPA_PLATFORM=offscreen ZELK_HOME="$W/home" XDG_RUNTIME_DIR="$W/runtime"
mkdir -p "$ZELK_HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"

# ms COMMAND...: runs it pinned to CPUS, prints its wall milliseconds ("failed" when it fails).
ms() {
  s=$(date +%s%N)
  if taskset -c "$CPUS" "$@" >/dev/null 2>&1; then
    e=$(date +%s%N)
    echo $(((e - s) / 1000000))
  else
    echo failed
  fi
}

# paired FILE "A" "B": RUNS pairs of the shell commands A and B alternating which goes first,
# each pair's two times a line of FILE; prints "A-median B-median median-of-B/A-ratios".
paired() {
  : >"$1"
  i=1
  while [ "$i" -le "$RUNS" ]; do
    if [ $((i % 2)) = 1 ]; then
      a=$(ms sh -c "$2") && b=$(ms sh -c "$3")
    else
      b=$(ms sh -c "$3") && a=$(ms sh -c "$2")
    fi
    echo "$a $b" >>"$1"
    i=$((i + 1))
  done
  /usr/bin/python3 - "$1" <<'PY'
import statistics, sys
pairs = [tuple(int(v) for v in line.split()) for line in open(sys.argv[1]) if line.strip()]
a, b = [p[0] for p in pairs], [p[1] for p in pairs]
print(statistics.median(a), statistics.median(b), "%.2f" % statistics.median(y / x for x, y in pairs))
PY
}

/usr/bin/python3 "$HERE/heldout.py" "$W/photo.jpg" 3000 2000
vips copy "$W/photo.jpg" "$W/photo.png"
"$QR" render --percent 200 "$W/photo.png" "$W/whole.tif" >/dev/null
"$QR" render --percent 200 --tiles 4 4 --overlap 0.25 in "$W/photo.png" "$W/tile.tif" >"$W/tiles.txt"
equal=0
count=0
while read -r word col row x y w h; do
  [ "$word" = tile ] || continue
  count=$((count + 1))
  vips extract_area "$W/whole.tif" "$W/crop.tif" "$x" "$y" "$w" "$h"
  d=$(vips subtract "$W/crop.tif" "$W/tile C${col}R${row}.tif" "$W/d.v" && vips abs "$W/d.v" "$W/a.v" && vips max "$W/a.v")
  awk -v d="$d" 'BEGIN { exit !(d == 0) }' && equal=$((equal + 1))
done <"$W/tiles.txt"
echo "4 x 4 tiles with 0.25 in overlap of 3000 x 2000 at 200 %: $equal of $count tiles equal to vips extract_area of the untiled render"
set -- $(paired "$W/render.txt" "'$QR' render --percent 200 '$W/photo.png' '$W/whole.tif'" \
  "'$QR' render --percent 200 --tiles 4 4 --overlap 0.25 in '$W/photo.png' '$W/tile.tif'")
echo "untiled render $1 ms, tiled render $2 ms (medians of $RUNS alternated pairs on processors $CPUS; median of the pairs' ratios $3 x)"

# Reflect wings of 200 pixels against vips' mirror extension of the same unwrapped render.
"$QR" render --percent 100 "$W/photo.png" "$W/plain.tif" >/dev/null
"$QR" render --percent 100 --wrap reflect --thickness 200 px "$W/photo.png" "$W/wrap.tif" >/dev/null
vips embed "$W/plain.tif" "$W/mirror.tif" 200 200 3400 2400 --extend mirror
mean=$(vips subtract "$W/wrap.tif" "$W/mirror.tif" "$W/dw.v" && vips abs "$W/dw.v" "$W/aw.v" && vips avg "$W/aw.v")
wings=$(awk -v m="$mean" 'BEGIN { printf "%.3f", m * (3400 * 2400) / (3400 * 2400 - 3000 * 2000) }')
echo "Reflect wings of 200 px against vips embed --extend mirror: mean difference $wings over the wings (16-bit steps)"

# The export of 20 catalogued photos, tiled (2 x 2 with Reflect) and untiled, 200 % each.
mkdir -p "$W/pics" "$W/plain" "$W/tiled"
i=1
while [ "$i" -le 20 ]; do
  vips resize "$W/photo.jpg" "$W/pics/p$i.jpg" 0.5 >/dev/null
  i=$((i + 1))
done
"$QC" add "$W/pics" >/dev/null
for kind in plain tiled; do
  cat >"$W/$kind.json" <<JSON
{"name": "$kind", "fileType": 3, "dest": 1, "embedMetadata": true,
 "destFolder": {"version": 1, "path": "$W/$kind", "folder": true}}
JSON
  "$QE" preset add --json "$W/$kind.json" >/dev/null
done
"$QR" set "$W"/pics/*.jpg --percent 200 >/dev/null
# A second catalogued copy of the 20 keeps the tiled settings, so that the two exports alternate.
mkdir -p "$W/tpics"
for photo in "$W"/pics/*.jpg; do cp "$photo" "$W/tpics/t$(basename "$photo")"; done
"$QC" add "$W/tpics" >/dev/null
"$QR" set "$W"/tpics/*.jpg --percent 200 --tiles 2 2 >/dev/null
set -- $(paired "$W/export.txt" "rm -f '$W'/plain/*; '$QE' run --preset plain '$W'/pics/*.jpg" \
  "rm -f '$W'/tiled/*; '$QE' run --preset tiled '$W'/tpics/*.jpg")
echo "export of 20 photos at 200 %: untiled $1 ms ($(ls "$W/plain" | grep -c tif) files), 2 x 2 tiles $2 ms ($(ls "$W/tiled" | grep -c tif) files; medians of $RUNS alternated pairs, median of the pairs' ratios $3 x)"
