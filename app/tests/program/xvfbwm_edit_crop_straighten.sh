#!/bin/sh
# Under an X server with a window manager: a raw chart opened in the edit module, the tool well's
# Crop clicked, the bar's Straighten pressed and a line falling 10 degrees to the right drawn over
# the photo: the crop turns by 10 degrees (shrunk to fit) and Straighten is off again; a click with
# it pressed again turns nothing; Return applies one "Crop" step. The screens are kept as
# <build>/screenshots/edit_crop_straighten_{line,applied}.png.
. "$(dirname "$0")/lib.sh"
chart_in_edit 1500x1000
crop_tool_chosen
set -- $(grep -a "edit: crop begin " "$T/trace" | tail -n 1 | sed 's/.* screen //')
X=$1 Y=$2 W=$3 H=$4
wait_trace "edit: crop straighten button " 30
box_centre "$(last_line "edit: crop straighten button ")" 6
BX=$X BY=$Y
xdotool mousemove --sync "$BX" "$BY" click 1 || fail "xdotool click on Straighten"
sleep 0.3
# A line 400 points long falling 70.5 points: 10 degrees.
set -- $(grep -a "edit: crop begin " "$T/trace" | tail -n 1 | sed 's/.* screen //')
FX=$(($1 + $3 / 2 - 200)) FY=$(($2 + $4 / 2 - 35))
trace_mark
xdotool mousemove --sync "$FX" "$FY" mousedown 1 || fail "xdotool press"
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --sync $((FX + 400 * step / 8)) $((FY + 705 * step / 80)) || fail "xdotool move"
  sleep 0.03
done
screenshot edit_crop_straighten_line >/dev/null
xdotool mouseup 1 || fail "xdotool release"
wait_trace_after "$MARK" "edit: crop rect " 30
angle=$(last_line "edit: crop rect " | sed 's/.* angle //')
awk -v a="$angle" 'BEGIN { exit !(a > 9.7 && a < 10.3) }' || fail "the line turned the crop by $angle"
echo "straightened by $angle"
# Straighten is off again: pressed once more, a click on the photo turns nothing.
xdotool mousemove --sync "$BX" "$BY" click 1 || fail "xdotool click on Straighten"
sleep 0.3
count=$(count_lines "edit: crop rect ")
xdotool mousemove --sync "$FX" "$FY" click 1 || fail "xdotool click on the photo"
sleep 0.5
[ "$(count_lines "edit: crop rect ")" -eq "$count" ] || fail "a click with Straighten turned the crop"
trace_mark
xdotool key Return || fail "xdotool Return"
wait_trace_after "$MARK" "edit: crop applied " 30
wait_trace_after "$MARK" "edit: history Crop" 30
sleep 1.5
screenshot edit_crop_straighten_applied >/dev/null
[ "$(grep -ac "edit: history Crop" "$T/trace")" -eq 1 ] || fail "not one Crop step"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
