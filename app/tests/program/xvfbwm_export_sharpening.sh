#!/bin/sh
# Under an X server with a window manager, from a fresh home: a textured photo, a preset "Sharp"
# stored with qvexport whose sharpening is off, and the same photo exported without sharpening by
# qvexport as the reference. File > Export...: the Sharpening pane is switched on, "Screen High"
# chosen from "Sharpen for" (its amount 150 shown), and Export (not saving the changes) writes a
# file whose fine detail is stronger than the reference's. Screens in
# <build>/screenshots/export_sharpening/*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/export_sharpening
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
textured_photos "$P0" 1 640x480
"$QS" set BrowseSortType 4 --as int ExportInBackground false --as bool >/dev/null || fail "qvsettings"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
QE=$(dirname "$VINTREL")/../tools/qvexport/qvexport
[ -x "$QE" ] || fail "no $QE (build qvexport)"
OUT="$T/out" REF="$T/ref"
mkdir -p "$OUT" "$REF" || fail "cannot make the output folders"
for which in Sharp:"$OUT" Plain:"$REF"; do
  cat >"$T/${which%%:*}.json" <<JSON
{"name": "${which%%:*}", "fileType": 2, "quality": 95, "dest": 1,
 "destFolder": {"version": 1, "path": "${which#*:}", "folder": true},
 "sharpening": {"enabled": false, "expanded": true, "amount": 100, "radius": 1.0, "threshold": 4}}
JSON
  "$QE" preset add --json "$T/${which%%:*}.json" | grep -q '"name"' || fail "qvexport preset add ${which%%:*}"
done
"$QE" run --preset Plain "$P0/p1.jpg" >"$T/ref.log" 2>&1 || fail "qvexport run: $(cat "$T/ref.log")"
[ -f "$REF/p1.jpg" ] || fail "no reference export: $(ls -A "$REF")"

seen_greeting
menus_start
export_dialog_preset 2 Sharp
wait_trace_after "$MARK" "exportdlg: control sharpeningswitch " 30
# ctl NAME: X Y the centre of the shown control NAME as last traced after MARK.
ctl() {
  ct_deadline=$(($(now_ms) + 30000))
  while :; do
    ct_line=$(tail -n +$((MARK + 1)) "$T/trace" | grep -aF "exportdlg: control $1 " | grep -a " shown\$" | tail -n 1)
    [ -n "$ct_line" ] && break
    [ "$(now_ms)" -lt "$ct_deadline" ] || fail "no shown $1 in the trace"
    sleep 0.05
  done
  set -- ${ct_line#*"control $1 "}
  X=$(($1 + $3 / 2))
  Y=$(($2 + $4 / 2))
}
sleep 0.5
ctl sharpeningswitch
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool on the sharpening switch"
wait_trace_after "$MARK" "exportdlg: estimate Sharp " 30
ctl sharpeningstyles
trace_mark
shown=$(windows_shown)
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool on Sharpen for"
wait_windows_more "$shown" 30
sleep 0.3
screenshot export_sharpening/styles >/dev/null
# The styles in natural order: "Screen High" just above the shown "Screen Low".
xdotool key Up
xdotool key Return
wait_trace_after "$MARK" "exportdlg: sharpening Screen High amount 150 " 30
sleep 0.5
screenshot export_sharpening/screen_high >/dev/null

export_clicked
[ -f "$OUT/p1.jpg" ] || fail "no p1.jpg: $(ls -A "$OUT" | tr '\n' ' ')"
# Fine detail: the mean of the absolute Laplacian, sharpened against the reference.
detail=$(/usr/bin/python3 - "$OUT/p1.jpg" "$REF/p1.jpg" <<'PY'
import sys
from PIL import Image, ImageFilter, ImageStat
def detail(path):
    grey = Image.open(path).convert("L")
    edges = grey.filter(ImageFilter.Kernel((3, 3), [0, -1, 0, -1, 4, -1, 0, -1, 0], scale=1, offset=128))
    return sum(abs(v - 128) * n for v, n in enumerate(edges.histogram())) / (grey.size[0] * grey.size[1])
print("%.3f %.3f" % (detail(sys.argv[1]), detail(sys.argv[2])))
PY
) || fail "python could not measure the files"
echo "detail sharpened and reference: $detail"
set -- $detail
/usr/bin/python3 -c "import sys; sys.exit(0 if float('$1') > float('$2') * 1.1 else 1)" ||
  fail "the sharpened file has no more detail than the reference: $detail"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
