#!/bin/sh
# Under an X server with a window manager: a grey gradient with a dark 12-pixel spot opens in the
# edit module; with the Healing Brush a stroke dragged across the grey below the spot is one
# "Heal Stroke" step, drawn as the outline of its whole length. A press on the middle of the
# stroke, far from where it began, takes the stroke (not a new one) and a drag down moves it as one
# "Healing Stroke Change" step. The screens are kept as
# <build>/screenshots/heal_stroke_{open,painted,moved}.png.
. "$(dirname "$0")/lib.sh"
dusty_in_edit heal_stroke_open "rgb(25,25,25)"
retouch_pick P2he 26
retouch_size P2he 30
set -- $rect
W=$3

# The stroke: from a sixth of the photo left of the spot's column to as far right of it, below it.
BX=$((SX - W / 6)) EX=$((SX + W / 6)) LY=$((SY + W / 6))
trace_mark
xdotool mousemove --sync "$BX" "$LY" mousedown 1 || fail "xdotool"
for step in 1 2 3 4 5 6 7 8 9 10 11 12; do
  xdotool mousemove --sync $((BX + (EX - BX) * step / 12)) "$LY" || fail "xdotool"
  sleep 0.03
done
xdotool mouseup 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: history Heal Stroke" 30
# The stroke's own line follows the step's (it names the step pushed).
wait_trace_after "$MARK" "edit: retouch retouch_heal " 30
line=$(last_line "edit: retouch retouch_heal ")
POINTS=$(echo "$line" | sed 's/.*retouch_heal \([0-9]*\) points.*/\1/')
[ "$POINTS" -gt 2 ] || fail "the drag made a stroke of $POINTS points"
echo "stroke of $POINTS points"
# Away from the stroke, then the screen: its outline above its middle.
xdotool mousemove --sync "$SX" $((SY - W / 4)) || fail "xdotool"
sleep 1
painted=$(screenshot heal_stroke_painted) || exit 1

# A press on its middle (the spot's column, a third of the photo from where it began): the
# stroke's destination dragged, not a new stroke.
trace_mark
xdotool mousemove --sync "$SX" "$LY" mousedown 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: heal drag destination" 30
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --sync "$SX" $((LY + W / 16 * step / 8)) || fail "xdotool"
  sleep 0.05
done
xdotool mouseup 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: heal moved " 30
wait_trace_after "$MARK" "edit: history Healing Stroke Change" 30
last_line "edit: heal moved " | grep -q "pushed" || fail "the move made no step"
[ "$(grep -ac "edit: history Heal Stroke" "$T/trace")" -eq 1 ] || fail "the press painted another stroke"
xdotool mousemove --sync "$SX" $((SY - W / 4)) || fail "xdotool"
sleep 1
screenshot heal_stroke_moved >/dev/null || exit 1
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
