#!/bin/sh
# Under an X server with a window manager: a 3000 x 2000 raw chart opened in the edit module, the
# tool well's Crop clicked: the O key shows the next guides over the crop; the bar's Rotate Right
# turns the photo a quarter (one "Rotate" step) and the crop begins again on the 2000 x 3000 photo;
# a drag outside the crop turns it about its centre by the drag's angle (a fine grid shown while
# it is held), shrunk to fit the photo; Return applies one "Crop" step, the painted photo upright
# at 2 : 3. While the crop is edited the host's preview buttons and the panes beside the photo are
# disabled, and enabled again once it is applied. The screens are kept as
# <build>/screenshots/edit_crop_turns_{guides,turned,dragging,applied}.png.
. "$(dirname "$0")/lib.sh"
chart_in_edit 3000x2000
crop_tool_chosen
wait_trace_after "$MARK" "edit: preview buttons disabled" 30
wait_trace_after "$MARK" "edit: panes disabled" 30
wait_trace_after "$MARK" "tools: bar P2cr shown " 30
crop_screen
# A click inside the crop gives the preview the keys (and moves nothing); O shows the grid.
xdotool mousemove --sync $((X + W / 2)) $((Y + H / 2)) click 1 || fail "xdotool click inside the crop"
sleep 0.3
trace_mark
xdotool key o || fail "xdotool o"
wait_trace_after "$MARK" "edit: crop overlay 1" 30
sleep 0.5
screenshot edit_crop_turns_guides >/dev/null
# Rotate Right: the photo turned as one step, the crop begun again over the whole upright photo.
wait_trace "edit: crop rotate right button " 30
box_centre "$(last_line "edit: crop rotate right button ")" 7
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on Rotate Right"
wait_trace_after "$MARK" "edit: crop turn clockwise" 30
wait_trace_after "$MARK" "edit: history Rotate" 30
wait_trace_after "$MARK" "edit: crop begin " 30
crop_size
[ "${CW%.*}" = 2000 ] && [ "${CH%.*}" = 3000 ] || fail "the turned crop is $CW x $CH"
last_line "edit: tool current " | grep -q "current 18$" || fail "the crop tool is no longer current"
sleep 1
screenshot edit_crop_turns_turned >/dev/null
# A drag from beside the crop's right edge down by 120 points turns it clockwise about its centre.
crop_screen
CX=$((X + W / 2)) CY=$((Y + H / 2))
FX=$((X + W + 40)) FY=$CY
[ "$FX" -lt "$((X + W + 200))" ] || fail "no room beside the crop"
want=$(awk -v dx=$((FX - CX)) 'BEGIN { printf "%.3f", atan2(120, dx) * 45 / atan2(1, 1) }')
trace_mark
xdotool mousemove --sync "$FX" "$FY" mousedown 1 || fail "xdotool press"
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --sync "$FX" $((FY + 120 * step / 8)) || fail "xdotool move"
  sleep 0.03
done
sleep 0.5
screenshot edit_crop_turns_dragging >/dev/null
xdotool mouseup 1 || fail "xdotool release"
wait_trace_after "$MARK" "edit: crop rect " 30
angle=$(last_line "edit: crop rect " | sed 's/.* angle //')
awk -v a="$angle" -v w="$want" 'BEGIN { exit !(a > w - 0.6 && a < w + 0.6) }' || fail "the drag turned the crop by $angle, not $want"
crop_size
awk -v w="$CW" -v h="$CH" 'BEGIN { exit !(w < 2000 && w / h > 0.66 && w / h < 0.6734) }' || fail "the turned crop is $CW x $CH"
echo "turned by $angle (drag $want), crop $CW x $CH"
trace_mark
xdotool key Return || fail "xdotool Return"
wait_trace_after "$MARK" "edit: crop applied " 30
wait_trace_after "$MARK" "edit: history Crop" 30
wait_trace_after "$MARK" "edit: preview buttons enabled" 30
wait_trace_after "$MARK" "edit: panes enabled" 30
painted_aspect "$MARK" 0.6667 0.01
sleep 1
screenshot edit_crop_turns_applied >/dev/null
[ "$(grep -ac "edit: history Crop" "$T/trace")" -eq 1 ] || fail "not one Crop step"
[ "$(grep -ac "edit: history Rotate" "$T/trace")" -eq 1 ] || fail "not one Rotate step"
# The quarter turn begins the crop again within the same tool: the panes stay disabled until the end.
[ "$(grep -ac "edit: panes disabled" "$T/trace")" -eq 1 ] || fail "the panes were disabled more than once"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
