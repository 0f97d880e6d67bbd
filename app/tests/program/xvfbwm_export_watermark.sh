#!/bin/sh
# Under an X server with a window manager, from a fresh home: a textured photo "p1.jpg", a
# preset "Stamped" stored with qvexport (PNG, long edge 350, a text watermark "(c) {filename}" at
# the bottom right), the photo selected and File > Export... clicked. The Watermark pane's preview
# shows the photo with the text (the composite dumped by the trace); Add Watermark > Logo
# Watermark adds the program's copyright logo, the entry's Bold is ticked and the preview follows; Export (not saving the changes) writes p1.png, which equals the
# last preview within a level on average, and whose bottom right holds the bright text.
# Screens in <build>/screenshots/export_watermark/*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/export_watermark
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
made_picture "$P0/p1.jpg" -size 800x600 plasma:fractal -seed 7 -blur 0x3 || fail "no convert"
"$QS" set BrowseSortType 4 --as int ExportInBackground false --as bool >/dev/null || fail "qvsettings"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
QE=$(dirname "$VINTREL")/../tools/qvexport/qvexport
[ -x "$QE" ] || fail "no $QE (build qvexport)"
OUT="$T/out"
mkdir -p "$OUT" || fail "cannot make $OUT"
cat >"$T/stamped.json" <<JSON
{"name": "Stamped", "fileType": 8, "dest": 1,
 "destFolder": {"version": 1, "path": "$OUT", "folder": true},
 "resize": {"enabled": true, "expanded": false, "type": 2, "resizeByLongEdge": 350},
 "watermark": {"enabled": true, "expanded": true,
   "entries": [{"type": 1, "text": "(c) {filename}", "location": 8, "size": 40, "inset": 3, "opacity": 100,
                "fontFamily": "DejaVu Sans", "textColor": "#ffffff", "expanded": true}]}}
JSON
"$QE" preset add --json "$T/stamped.json" | grep -q '"name"' || fail "qvexport preset add"
ZELK_TEST_PREVIEW_DUMP="$T/preview.png"
export ZELK_TEST_PREVIEW_DUMP

seen_greeting
menus_start
export_dialog_preset 1 Stamped 300 0 1100 1075
wait_trace_after "$MARK" "exportdlg: preview " 120
sleep 0.5
screenshot export_watermark/preview >/dev/null
# The text entry lies below the preview: the pane column scrolled down (the wheel over the
# preview), the places traced again after a small move of the window.
set -- $(last_line "exportdlg: control watermarkpreview " | sed 's/.*control watermarkpreview //')
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 5 click 5 click 5 click 5 click 5 || fail "xdotool wheel"
sleep 0.5
trace_mark
xdotool windowmove --sync "$dlg" 301 0 2>/dev/null
wait_trace_after "$MARK" "exportdlg: control watermark1|bold " 30
sleep 0.3
# Add Watermark > Logo Watermark: the program's copyright logo joins the preview.
ct_line=$(tail -n +$((MARK + 1)) "$T/trace" | grep -aF "exportdlg: control watermarkadd " | grep -a " shown\$" | tail -n 1)
[ -n "$ct_line" ] || fail "no shown Add Watermark in the trace"
set -- ${ct_line#*"watermarkadd "}
shown=$(windows_shown)
trace_mark
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on Add Watermark"
wait_windows_more "$shown" 30
sleep 0.3
screenshot export_watermark/add_menu >/dev/null
xdotool key Down Down Return
wait_trace_after "$MARK" "exportdlg: preview " 30
trace_mark
xdotool windowmove --sync "$dlg" 300 0 2>/dev/null
wait_trace_after "$MARK" "exportdlg: control watermark1|bold " 30
sleep 0.3
# Bold: the preview is made again.
ct_line=$(tail -n +$((MARK + 1)) "$T/trace" | grep -aF "exportdlg: control watermark1|bold " | grep -a " shown\$" | tail -n 1)
[ -n "$ct_line" ] || fail "no shown Bold of the text watermark in the trace"
set -- ${ct_line#*"watermark1|bold "}
trace_mark
xdotool mousemove --sync $(($1 + 8)) $(($2 + $4 / 2)) click 1 || fail "xdotool on Bold"
wait_trace_after "$MARK" "exportdlg: preview " 30
sleep 0.5
screenshot export_watermark/preview_bold >/dev/null
cp "$T/preview.png" "$T/preview-bold.png" || fail "no preview dumped"

export_clicked
[ -f "$OUT/p1.png" ] || fail "no p1.png: $(ls -A "$OUT" | tr '\n' ' ')"
cp "$OUT/p1.png" "$SHOTS/exported_p1.png"
cp "$T/preview-bold.png" "$SHOTS/preview_dump.png"
# The export against the preview: the same size, the same pixels within a level on average, and
# the bottom right brighter than the photo there (the white text).
verdict=$(/usr/bin/python3 - "$OUT/p1.png" "$T/preview-bold.png" <<'PY'
import sys
from PIL import Image, ImageChops, ImageStat
out = Image.open(sys.argv[1]).convert("RGB")
preview = Image.open(sys.argv[2]).convert("RGB")
if out.size != preview.size:
    print("sizes %sx%s %sx%s" % (out.size + preview.size)); sys.exit(0)
diff = ImageStat.Stat(ImageChops.difference(out, preview)).mean
w, h = out.size
corner = ImageStat.Stat(out.crop((w // 2, h * 3 // 4, w, h)).convert("L")).extrema[0][1]
print("%.3f %d" % (sum(diff) / 3, corner))
PY
) || fail "python could not compare the files"
echo "export against preview (mean difference, brightest in the corner): $verdict"
set -- $verdict
[ "$1" != sizes ] || fail "the export and the preview differ in size: $verdict"
/usr/bin/python3 -c "import sys; sys.exit(0 if float('$1') < 1.0 and int('$2') >= 240 else 1)" ||
  fail "the export is not what the preview showed: $verdict"
sleep 0.5
screenshot export_watermark/exported >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
