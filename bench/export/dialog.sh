#!/usr/bin/env bash
# The export dialog: with 200 stored presets, the time from its construction to its first paint
# and of making another preset current (the program's own trace, "exportdlg: shown" and
# "exportdlg: current", under a private X server with a window manager; no peer); then the size
# estimate the dialog shows (the export manager's, read through `qvexport preflight`) against the
# files the export writes (`qvexport run`) for 20 generated 3000 x 2000 photos and three presets:
# JPEG quality 90 long edge 2048, TIFF with LZW at 16 bits full size, PNG at 50 %.
# Usage: bench/export/dialog.sh BUILD   (a release tree with the program, qvexport and qvcatalog)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
build=$(cd "${1:?usage: bench/export/dialog.sh BUILD}" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
qe="$build/tools/qvexport/qvexport"
[ -x "$qe" ] && [ -x "$build/app/Vintrel" ] || { echo "qvexport and the program must be built in $build" >&2; exit 1; }
bench_require "convert" convert
bench_require "xdotool" xdotool
bench_work
bench_machine
export QT_QPA_PLATFORM=offscreen

# ---- the estimate against what is written ----
bench_photograph
mkdir -p photos jpeg tiff png
for i in $(seq -w 1 20); do convert in.ppm -roll "+$((10#$i * 97))+$((10#$i * 53))" -resize 3000x2000 -quality 92 "photos/p$i.jpg"; done
rm -f in.ppm
preset() { printf '%s\n' "$2" >"$1.json"; "$qe" preset add --json "$1.json" >/dev/null; }
folder() { printf '{"version": 1, "path": "%s", "folder": true}' "$PWD/$1"; }
preset jpeg '{"name": "JPEG 2048", "fileType": 2, "quality": 90, "dest": 1, "collisionAction": 2, "destFolder": '"$(folder jpeg)"',
 "resize": {"enabled": true, "type": 2, "resizeByLongEdge": 2048}}'
preset tiff '{"name": "TIFF 16", "fileType": 3, "compressionType": 1, "saveTo16Bit": true, "preserveTransparency": false,
 "dest": 1, "collisionAction": 2, "destFolder": '"$(folder tiff)"'}'
preset png '{"name": "PNG 50", "fileType": 8, "saveTo16Bit": false, "preserveTransparency": false, "dest": 1,
 "collisionAction": 2, "destFolder": '"$(folder png)"', "resize": {"enabled": true, "type": 7, "percentage": 50}}'
estimates=$("$qe" preflight --preset "JPEG 2048" --preset "TIFF 16" --preset "PNG 50" photos/*.jpg | tail -n 1)
"$qe" run --preset "JPEG 2048" --preset "TIFF 16" --preset "PNG 50" photos/*.jpg >/dev/null
echo "preset | estimated MB | written MB | estimate / written"
for pair in "JPEG 2048:jpeg" "TIFF 16:tiff" "PNG 50:png"; do
  name=${pair%%:*} dir=${pair#*:}
  written=$(find "$dir" -type f \( -name '*.jpg' -o -name '*.tif' -o -name '*.png' \) -printf '%s\n' |
    awk '{ s += $1 } END { printf "%.1f", s / 1e6 }')
  /usr/bin/python3 - "$estimates" "$name" "$written" <<'PY'
import json, sys
estimate = json.loads(sys.argv[1])["estimateMB"][sys.argv[2]]
written = float(sys.argv[3])
print(f"{sys.argv[2]} | {estimate:.1f} | {written:.1f} | {estimate / written:.2f}")
PY
done

# ---- 200 presets: the dialog's first paint and a change of the current preset ----
unset QT_QPA_PLATFORM
cat >gui.sh <<'SH'
set -u
. "$SRC/app/tests/program/lib.sh"
menus_fresh export_dialog_bench 2
QE=$(dirname "$VINTREL")/../tools/qvexport/qvexport
i=1
while [ "$i" -le 200 ]; do
  printf '{"name": "Preset %d", "fileType": 2, "quality": %d, "dest": 0}\n' "$i" $((50 + i % 50)) >"$T/p.json"
  "$QE" preset add --json "$T/p.json" >/dev/null || fail "qvexport preset add"
  i=$((i + 1))
done
menus_start
select_all_open_menu 2 File
wait_trace_after "$MARK" "browse: menu item File|Export... " 30
line=$(grep -aF "browse: menu item File|Export... " "$T/trace" | tail -n 1)
set -- ${line#*"File|Export... "}
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1
wait_trace_after "$MARK" "exportdlg: shown 200 rows" 60
wait_trace_after "$MARK" "exportdlg: button Export " 30
grep -a "exportdlg: shown" "$T/trace" | tail -n 1 | sed 's/.*exportdlg: /first paint: /'
for name in "Preset 2" "Preset 3" "Preset 4" "Preset 5" "Preset 6"; do
  row=$(grep -a "exportdlg: row $name [0-9-]* [0-9-]* [0-9]* [0-9]* [a-z]*\$" "$T/trace" | tail -n 1)
  [ -n "$row" ] || continue
  set -- ${row#*"exportdlg: row $name "}
  trace_mark
  # The row's middle, right of its box: a click makes it current.
  xdotool mousemove --sync $(($1 + 120)) $(($2 + $4 / 2)) click 1
  wait_trace_after "$MARK" "exportdlg: current $name " 30
  grep -a "exportdlg: current $name " "$T/trace" | tail -n 1 | sed 's/.*exportdlg: /switch: /'
done
stop TERM
SH
SRC=$src ZELK_SOURCE_DIR=$src VINTREL="$build/app/Vintrel" SCREENSHOTS="$PWD/shots" QVCATALOG="$build/tools/qvcatalog/qvcatalog" \
  "$src/scripts/with-xvfb.sh" --window-manager sh gui.sh
