#!/bin/sh
# Under an X server with a window manager, from a fresh home past the greeting: a catalogued
# 1200x800 photo selected in the grid and opened with the module bar's Resize button, shown fitted
# with its Document Size pane; the resolution typed as 300 ppi, the unit chosen as inches and the
# width typed as 8 in: the pane reports 2400 x 1600 pixels with the lock on, Ctrl+Z takes the width
# back and Ctrl+Shift+Z does it again; Apply goes back to the
# browse and the photo's stored settings say 8 x 5.33 in at 300 ppi. A second run opens it again
# and Cancel after a new width keeps what was applied. A second photo clicked in the filmstrip
# shows its own size, and the first its unapplied one when clicked again. Started with the resize
# module's id on the photo, the program opens it in Resize at its applied size; a 4000x2500
# photo shows a smaller picture first and the whole photo once it is decoded. A raw shows its own
# picture at its own size, then the developed photo, and its width doubled gives 1200 x 800, drawn
# tile by tile at 100 % until every tile in view is sharp; a CMYK
# photo is refused on the page with the way back (the button, or Escape). Screens in
# <build>/screenshots/resize_module_{fit,inches,second,browse,raw,100,cmyk}.png.
. "$(dirname "$0")/lib.sh"
catalogued_photos resize_module 2 1200x800
QR=$(dirname "$VINTREL")/../tools/qvresize/qvresize
[ -x "$QR" ] || fail "no $QR (build qvresize)"
grid_shown
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the cell"

resize_open
sleep 0.5
screenshot resize_module_fit >/dev/null
grep -aq "resize: pixels 1200 800" "$T/trace" || fail "the photo's own size is not shown first"

trace_mark
resize_typed resolutionEdit 300
trace_mark
click_traced "resize: field unitsCombo"
sleep 0.5
xdotool key Down Return || fail "xdotool key"
wait_trace_after "$MARK" "resize: pixels 1200 800" 30
trace_mark
resize_typed dimensionsWidthEdit 8
wait_trace_after "$MARK" "resize: pixels 2400 1600" 30
sleep 0.3
screenshot resize_module_inches >/dev/null
# The width's step undone and done again from the keyboard.
trace_mark
xdotool key --clearmodifiers ctrl+z || fail "xdotool key"
wait_trace_after "$MARK" "resize: pixels 1200 800" 30
trace_mark
xdotool key --clearmodifiers ctrl+shift+z || fail "xdotool key"
wait_trace_after "$MARK" "resize: pixels 2400 1600" 30

# The other photo from the filmstrip shows its own size; back on the first, its unapplied 8 in.
resize_strip_clicked 74 182 106
wait_trace_after "$MARK" "resize: pixels 1200 800" 30
sleep 0.3
screenshot resize_module_second >/dev/null
resize_strip_clicked 37 91 53
wait_trace_after "$MARK" "resize: pixels 2400 1600" 30

trace_mark
click_traced "resize: button Apply"
wait_trace_after "$MARK" "resize: saved " 30
sleep 1
screenshot resize_module_browse >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

"$QR" info "$P0/p1.jpg" >"$T/info" || fail "qvresize info"
/usr/bin/python3 - "$T/info" <<'PY' || fail "stored settings: $(cat "$T/info")"
import json, sys
d = json.loads(open(sys.argv[1]).read().splitlines()[-1])
assert d["resize"] is True, d
assert d["type"] == 0 and d["units"] == 1, d
assert abs(d["width"] - 8) < 1e-6 and abs(d["height"] - 16 / 3) < 1e-3, d
assert abs(d["resolution"] - 300) < 1e-6, d
PY
"$QR" info "$P0/p2.jpg" | grep -q '"resize":false' || fail "the photo left unedited has settings"

# Opened again: the applied size comes back; a new width cancelled leaves it as applied.
start
wait_trace "browse: first screen complete" 120
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
grid_cell p1.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the cell"
resize_open
grep -aq "resize: pixels 2400 1600" "$T/trace" || fail "the applied size is not shown again"
trace_mark
resize_typed dimensionsWidthEdit 4
wait_trace_after "$MARK" "resize: pixels 1200 800" 30
trace_mark
click_traced "resize: button Cancel"
wait_trace_after "$MARK" "browse: " 30
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
"$QR" info "$P0/p1.jpg" >"$T/info" || fail "qvresize info"
grep -q '"width":8' "$T/info" || fail "Cancel changed the stored settings: $(cat "$T/info")"

# Started on the photo with the resize module's id: it opens in Resize with its applied size.
start --PLUGIN=com.tesquali.ktz.resize "$P0/p1.jpg"
wait_trace "resize: document shown 1200 800" 60
wait_trace "resize: pixels 2400 1600" 30
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
# A photo larger than the first picture: that picture at once, the whole photo after it.
/usr/bin/convert -size 4000x2500 gradient:red-blue "$T/big.jpg" || fail "no convert"
start --PLUGIN=com.tesquali.ktz.resize "$T/big.jpg"
wait_trace "resize: placeholder shown" 60
wait_trace "resize: document shown 4000 2500" 60
wait_trace "resize: pixels 4000 2500" 30
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
# A raw: its embedded picture at once at the raw's own size, the photo developed whole after it,
# and sized like any photo.
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$T/chart.dng" --size 600x400 --fill chart \
  --preview developed:0 >/dev/null || fail "no raw"
start --PLUGIN=com.tesquali.ktz.resize "$T/chart.dng"
wait_trace "resize: placeholder shown" 60
wait_trace "resize: pixels 600 400" 30
wait_trace "resize: document shown 600 400" 60
wait_trace "resize: field dimensionsWidthEdit " 30
trace_mark
resize_typed dimensionsWidthEdit 1200
wait_trace_after "$MARK" "resize: pixels 1200 800" 30
sleep 0.3
screenshot resize_module_raw >/dev/null
# 100 %: the enlargement drawn tile by tile, until every tile in view is the engine's.
trace_mark
click_traced "resize: button 100 %"
wait_trace_after "$MARK" "resize: zoom 100" 30
wait_trace_after "$MARK" "resize: tiles " 60
tiles_deadline=$(($(now_ms) + 120000))
until grep -aqE "resize: tiles [0-9]+ ([1-9][0-9]*) of \1 " "$T/trace"; do
  [ "$(now_ms)" -lt "$tiles_deadline" ] || fail "the tiles in view never all came: $(last_line "resize: tiles ")"
  sleep 0.1
done
sleep 0.3
screenshot resize_module_100 >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
# A CMYK photo: refused with 1052, said on the page, and Back to Browse goes back.
/usr/bin/python3 -c "import numpy, tifffile, sys
tifffile.imwrite(sys.argv[1], numpy.full((400, 600, 4), 60, numpy.uint8), photometric='separated')" \
  "$T/cmyk.tif" || fail "no CMYK TIFF"
start --PLUGIN=com.tesquali.ktz.resize "$T/cmyk.tif"
wait_trace "resize: unavailable $T/cmyk.tif 1052" 60
wait_trace "resize: button Back to Browse " 30
sleep 0.3
screenshot resize_module_cmyk >/dev/null
trace_mark
click_traced "resize: button Back to Browse"
wait_trace_after "$MARK" "browse: " 30
wait_trace_after "$MARK" "resize: longest gap " 30
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
# Escape is the same way out.
start --PLUGIN=com.tesquali.ktz.resize "$T/cmyk.tif"
wait_trace "resize: button Back to Browse " 60
wait_window 30 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
trace_mark
xdotool key Escape || fail "xdotool key"
wait_trace_after "$MARK" "resize: longest gap " 30
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "resize module: 8 in at 300 ppi applied, kept past a cancel, opened at start; a raw sized; CMYK refused"
