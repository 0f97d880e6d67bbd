#!/bin/sh
# Under an X server with a window manager: the "Preview Off" pill. A raw chart opened in the edit
# module; a click on the preview button switches the edits off and the pill shows over the viewer,
# centred near its lower edge ("window: preview off shown pill X Y W H"), dark with light text on
# the screen; a second click brings the preview back and the pill goes. Screens in
# <build>/screenshots/edit_preview_off/.
. "$(dirname "$0")/lib.sh"
browse_fresh
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
SHOTS=$SCREENSHOTS/edit_preview_off
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
catalogue_tool
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$P0/chart.dng" --size 1200x800 --fill chart >/dev/null || fail "dnggen"
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QS" set DoubleClickZoom false --as bool >/dev/null || fail "qvsettings DoubleClickZoom"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "browse: cell 0 " 60
grid_cell chart.dng
xdotool mousemove "$X" "$Y" click --repeat 2 --delay 80 1 || fail "xdotool"
wait_trace "edit: document shown" 180
wait_trace "window: preview off hidden" 30
sleep 0.5
screen_png "$SHOTS/01_edit.png" || fail "no screenshot"
box_centre "$(last_line 'window: preview off ')" 12
n=$(count_lines "window: preview off shown")
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click"
wait_more "$n" "window: preview off shown" 30
sleep 0.5
screen_png "$SHOTS/02_preview_off.png" || fail "no screenshot"
line=$(last_line "window: preview off shown")
set -- $line
# "<ms> window: preview off shown pill X Y W H button X Y W H"
[ "$9 ${10}" = "170 60" ] || fail "the pill should be 170 x 60: $line"
/usr/bin/python3 - "$SHOTS/02_preview_off.png" "$7" "$8" "$9" "${10}" <<'PY' || fail "no dark pill on the screen at $7 $8"
import sys
from PIL import Image, ImageStat
shot = Image.open(sys.argv[1]).convert('L')
x, y, w, h = (int(v) for v in sys.argv[2:6])
edge = ImageStat.Stat(shot.crop((x + 20, y + 4, x + 40, y + 12))).mean[0]
text = max(shot.crop((x + 10, y + 10, x + w - 10, y + h - 10)).getdata())
print("pill edge grey %d, brightest in the pill %d" % (edge, text))
sys.exit(0 if edge < 60 and text > 150 else 1)
PY
n=$(count_lines "window: preview off hidden")
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click"
wait_more "$n" "window: preview off hidden" 30
sleep 0.5
screen_png "$SHOTS/03_preview_on.png" || fail "no screenshot"
stop TERM
[ "$STATUS" = 0 ] || fail "exit status $STATUS"
echo ok
