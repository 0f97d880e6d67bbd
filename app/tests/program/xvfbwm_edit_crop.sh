#!/bin/sh
# Under an X server with a window manager: a raw opened in the edit module, the tool well's Crop
# clicked: the preview shows the whole photo with the crop rectangle over it ("edit: crop begin ...
# screen X Y W H"); its bottom-right corner and then its top-left corner dragged inwards, Ctrl+Z
# takes the second drag back (the tool's own step), the corner dragged again, the crop
# straightened by 4 degrees in the bar's angle field; Return applies it:
# the history holds one "Crop", the preview shows the cropped photo (its painted rectangle of the
# crop's proportions) and Ctrl+Z brings the whole photo back. The screens are kept as
# <build>/screenshots/edit_crop_{tool,dragged,applied,undone}.png.
. "$(dirname "$0")/lib.sh"
chart_in_edit 1500x1000
crop_tool_chosen
wait_trace_after "$MARK" "edit: tool current 18" 30
# screen_rect STEP: X Y W H of the crop rectangle on the screen at the last "edit: crop STEP" line.
screen_rect() {
  set -- $(grep -a "edit: crop $1 " "$T/trace" | tail -n 1 | sed 's/.* screen //')
  X=$1 Y=$2 W=$3 H=$4
}
screen_rect begin
[ "$W" -gt 300 ] && [ "$H" -gt 200 ] || fail "the crop rectangle on the screen is $W x $H"
sleep 1
screenshot edit_crop_tool >/dev/null
# The bottom-right corner (pressed just inside the picture) a third of the way in.
trace_mark
crop_drag $((X + W - 3)) $((Y + H - 3)) $((X + W - W / 3)) $((Y + H - H / 3))
wait_trace_after "$MARK" "edit: crop rect " 30
screen_rect rect
first="$X $Y $W $H"
# The top-left corner a fifth of the way in, taken back by Ctrl+Z, dragged again.
trace_mark
crop_drag $((X + 3)) $((Y + 3)) $((X + W / 5)) $((Y + H / 5))
wait_trace_after "$MARK" "edit: crop rect " 30
xdotool key ctrl+z || fail "xdotool ctrl+z"
sleep 0.5
grep -a "edit: history Crop" "$T/trace" && fail "a drag reached the document's history"
trace_mark
crop_drag $((X + 3)) $((Y + 3)) $((X + W / 5)) $((Y + H / 5))
wait_trace_after "$MARK" "edit: crop rect " 30
# Straightened by 4 degrees in the bar's angle field (Tab commits it): the rectangle shrinks to
# fit the picture turned.
wait_trace "edit: crop angle field " 30
box_centre "$(last_line "edit: crop angle field ")" 6
trace_mark
xdotool mousemove --sync "$X" "$Y" click --repeat 3 1 || fail "xdotool click on the angle field"
xdotool type --delay 20 4 || fail "xdotool type"
xdotool key Tab || fail "xdotool Tab"
wait_trace_after "$MARK" "angle 4" 30
set -- $(grep -a "edit: crop rect " "$T/trace" | tail -n 1 | sed 's/.*edit: crop rect //')
CW=$3 CH=$4
echo "crop $CW x $CH (first drag $first)"
sleep 0.5
screenshot edit_crop_dragged >/dev/null
trace_mark
xdotool key Return || fail "xdotool Return"
wait_trace_after "$MARK" "edit: crop applied " 30
wait_trace_after "$MARK" "edit: history Crop" 30
wait_trace_after "$MARK" "edit: tool current 9" 30
painted_aspect "$MARK" "$(awk -v w="$CW" -v h="$CH" 'BEGIN { print w / h }')"
sleep 1
screenshot edit_crop_applied >/dev/null
[ "$(grep -ac "edit: history Crop" "$T/trace")" -eq 1 ] || fail "not one Crop step"
trace_mark
xdotool key ctrl+z || fail "xdotool ctrl+z"
painted_aspect "$MARK" 1.5
sleep 1
screenshot edit_crop_undone >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
