#!/bin/sh
# Under an X server with a window manager, from a fresh home: a photo taken on 2003-12-04 at
# 06:46:52 in the browse folder is selected, Photo > Edit Capture Date... opens the dialog with
# that date; "Adjust Timezone" with "+3" shows 09:46:52 as the corrected date, and OK writes it
# into the catalogue. Screens in <build>/screenshots/capture_date/.
. "$(dirname "$0")/lib.sh"
menus_fresh capture_date 1
SRC=${ZELK_SOURCE_DIR:-$(dirname "$0")/../../..}/tests/fixtures/import
cp "$SRC/IMG_0101.jpg" "$P0/IMG_0101.jpg" || fail "no fixture IMG_0101.jpg"

menus_start
grid_cell IMG_0101.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on IMG_0101.jpg"
wait_trace "browse: selection 1 of" 30
trace_mark
open_menu Photo
wait_trace_after "$MARK" "browse: menu item Photo|Edit Capture Date... " 30
ec_line=$(last_line "browse: menu item Photo|Edit Capture Date... ")
set -- ${ec_line#*"Edit Capture Date... "}
[ "$5" = enabled ] || fail "Edit Capture Date... is disabled: $ec_line"
trace_mark
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on Edit Capture Date..."
wait_trace_after "$MARK" "capturedate: button Adjust Timezone " 30
sleep 0.5
shot opened >/dev/null
trace_mark
click_traced "capturedate: button Adjust Timezone"
wait_trace_after "$MARK" "capturedate: corrected 2003-12-04T05:46:52" 30
# The hours: "-1" shown; three steps up is "+3".
wait_trace_after "$MARK" "capturedate: field Hours " 30
trace_mark
click_traced "capturedate: field Hours"
sleep 0.5
xdotool key Up Up Up Return || fail "xdotool keys in the hours"
wait_trace_after "$MARK" "capturedate: corrected 2003-12-04T09:46:52" 30
sleep 0.5
shot shifted >/dev/null
trace_mark
click_traced "capturedate: button OK"
wait_trace_after "$MARK" "capturedate: $P0/IMG_0101.jpg 2003-12-04T06:46:52Z 2003-12-04T09:46:52Z" 30
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "PASS xvfbwm_browse_capture_date"
