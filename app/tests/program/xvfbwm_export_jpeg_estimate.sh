#!/bin/sh
# Under an X server with a window manager, from a fresh home: a photograph of 3000 x 2000 (fine
# texture under sensor noise) catalogued, three JPEG presets stored with qvexport (quality 50, 75
# and 100, each into a folder of its own), File > Export... opened on the photo; each preset's box
# clicked (enabled and current) and its estimate read once the dialog has measured it; Export
# (the question of several presets answered) writes the three files, and each preset's estimate
# lies within 25 % of what it wrote. Screens in <build>/screenshots/export_jpeg_estimate/*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/export_jpeg_estimate
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
/usr/bin/python3 - "$P0/p1.jpg" <<'PY' || fail "cannot make the photo"
import sys
import numpy as np
from PIL import Image
rng = np.random.default_rng(5)
h, w = 2000, 3000
y, x = np.mgrid[0:h, 0:w]
base = np.stack([120 + 80 * np.sin(x / 400.0), 110 + 60 * np.cos(y / 300.0), 90 + 50 * np.sin((x + y) / 500.0)], -1)
texture = 12 * np.sin(x / 7.0) * np.cos(y / 11.0)
picture = base + texture[..., None] + rng.normal(0, 6, (h, w, 3))
Image.fromarray(np.clip(picture, 0, 255).astype("uint8")).save(sys.argv[1], quality=92)
PY
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
QE=$(dirname "$VINTREL")/../tools/qvexport/qvexport
[ -x "$QE" ] || fail "no $QE (build qvexport)"
QUALITIES="50 75 100"
for q in $QUALITIES; do
  mkdir -p "$T/out$q" || fail "cannot make out$q"
  cat >"$T/q$q.json" <<JSON
{"name": "Quality $q", "fileType": 2, "quality": $q, "dest": 1,
 "destFolder": {"version": 1, "path": "$T/out$q", "folder": true}}
JSON
  "$QE" preset add --json "$T/q$q.json" | grep -q "\"name\":\"Quality $q\"" || fail "qvexport preset add $q"
done

menus_start
select_all_open_menu 1 File
wait_trace_after "$MARK" "browse: menu item File|Export... " 30
line=$(grep -aF "browse: menu item File|Export... " "$T/trace" | tail -n 1)
set -- ${line#*"File|Export... "}
[ "$5" = enabled ] || fail "File > Export... is disabled: $line"
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on Export..."
wait_trace_after "$MARK" "exportdlg: shown 3 rows" 60
wait_trace_after "$MARK" "exportdlg: button Export " 30
screenshot export_jpeg_estimate/opened >/dev/null

# Each preset's box: clicked, then the estimate traced with the dialog's measure of it, the last
# before the line that says so (those before the measure are the format's fixed ratio).
for q in $QUALITIES; do
  name="Quality $q"
  trace_mark
  bx_line=$(grep -a "exportdlg: row $name [0-9-]* [0-9-]* [0-9]* [0-9]* [a-z]*\$" "$T/trace" | tail -n 1)
  [ -n "$bx_line" ] || fail "no row $name in the trace"
  set -- ${bx_line#*"exportdlg: row $name "}
  xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on the box of $name"
  wait_trace_after "$MARK" "exportdlg: sampled $name" 120
  sampled=$(grep -an "exportdlg: sampled $name\$" "$T/trace" | tail -n 1 | cut -d: -f1)
  es_deadline=$(($(now_ms) + 30000))
  while :; do
    estimate=$(head -n "$sampled" "$T/trace" | grep -a "exportdlg: estimate $name " | tail -n 1 | awk '{ print $(NF - 2) }')
    [ -n "$estimate" ] && break
    [ "$(now_ms)" -lt "$es_deadline" ] || fail "no estimate of $name after its measure"
    sleep 0.05
  done
  eval "estimate$q=$estimate"
  screenshot "export_jpeg_estimate/quality_$q" >/dev/null
done

trace_mark
click_traced "exportdlg: button Export"
ex_deadline=$(($(now_ms) + 30000))
until [ -n "$(windows --onlyvisible --pid "$P" --name '^(Save Preset|Multiple Presets Enabled)$')" ]; do
  tail -n +$((MARK + 1)) "$T/trace" | grep -aq "export: started" && break
  [ "$(now_ms)" -lt "$ex_deadline" ] || fail "no question and no export after Export"
  sleep 0.1
done
tail -n +$((MARK + 1)) "$T/trace" | grep -aq "export: started" || xdotool key Return
wait_trace_after "$MARK" "export: ended 0" 180
screenshot export_jpeg_estimate/exported >/dev/null
for q in $QUALITIES; do
  [ -f "$T/out$q/p1.jpg" ] || fail "no file of quality $q: $(ls "$T/out$q")"
  written=$(stat -c %s "$T/out$q/p1.jpg" | awk '{ print $1 / 1000000 }')
  eval "estimate=\$estimate$q"
  echo "quality $q: estimated $estimate MB, written $written MB"
  awk -v e="$estimate" -v w="$written" 'BEGIN { exit !(w > 0 && e >= 0.75 * w && e <= 1.25 * w) }' ||
    fail "quality $q: the estimate $estimate MB is not within 25 % of the $written MB written"
done
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
