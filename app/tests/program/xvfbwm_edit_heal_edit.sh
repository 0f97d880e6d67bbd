#!/bin/sh
# Under an X server with a window manager: a grey gradient with a dark 12-pixel spot opens in the
# edit module; the Retouch group's Healing Brush made current ("edit: tool current 26"), a click on
# the spot heals it as one "Heal Stroke" step (within 8 levels of the grey beside it); the heal's
# source, shown on the photo, dragged to another place of the same grey is one "Healing Stroke
# Change" step and the spot stays healed; its destination dragged off the spot is one more (the
# spot shows again) and Ctrl+Z takes it back; Ctrl+Z twice more brings the spot back; the Blemish
# Brush is tool 16. The screens are kept as
# <build>/screenshots/heal_edit_{open,healed,moved,away,back,undone}.png.
. "$(dirname "$0")/lib.sh"
dusty_in_edit heal_edit_open "rgb(25,25,25)"
[ $((open_near - open_spot)) -gt 60 ] || fail "no dark spot on the first screen ($open_spot beside $open_near)"

retouch_pick P2he 26
retouch_size P2he 40

# A click on the spot: one step, the spot healed.
trace_mark
xdotool mousemove --sync "$SX" "$SY" click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: retouch retouch_heal 1 points" 30
wait_trace_after "$MARK" "edit: history Heal Stroke" 30
until_spot heal_edit_healed near
echo "healed: $LEVEL"
[ "$(grep -ac "edit: history Heal Stroke" "$T/trace")" -eq 1 ] || fail "not one stroke step"

# The source the heal picked, on the screen: the trace gives its offset in the photo's pixels
# (600 across, shown $W wide).
set -- $rect
W=$3
line=$(last_line "edit: retouch retouch_heal 1 points")
DX=$(echo "$line" | sed 's/.* offset \([-0-9.]*\) \([-0-9.]*\) .*/\1/')
DY=$(echo "$line" | sed 's/.* offset \([-0-9.]*\) \([-0-9.]*\) .*/\2/')
FX=$(awk -v s="$SX" -v d="$DX" -v w="$W" 'BEGIN { printf "%d", s + d * w / 600 }')
FY=$(awk -v s="$SY" -v d="$DY" -v w="$W" 'BEGIN { printf "%d", s + d * w / 600 }')
# To the other side of the spot, along the column of the same grey.
if [ "$FY" -gt "$SY" ]; then TY=$((SY - W / 8)); else TY=$((SY + W / 8)); fi
echo "source at $FX $FY (offset $DX $DY), dragged to $SX $TY"
trace_mark
xdotool mousemove --sync "$FX" "$FY" mousedown 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: heal drag source" 30
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --sync $((FX + (SX - FX) * step / 8)) $((FY + (TY - FY) * step / 8)) || fail "xdotool"
  sleep 0.05
done
xdotool mouseup 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: heal moved " 30
wait_trace_after "$MARK" "edit: history Healing Stroke Change" 30
last_line "edit: heal moved " | grep -q "pushed" || fail "the source's move made no step"
[ "$(grep -ac "edit: history Healing Stroke Change" "$T/trace")" -eq 1 ] || fail "not one change step"
[ "$(grep -ac "edit: history Heal Stroke" "$T/trace")" -eq 1 ] || fail "the drag painted a stroke"
sleep 1
until_spot heal_edit_moved near
echo "moved: $LEVEL"

# The destination dragged sideways off the spot (away from the source): the spot shows again,
# one more step; undone, the spot is healed again.
AX=$((SX + W / 6))
trace_mark
xdotool mousemove --sync "$SX" "$SY" mousedown 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: heal drag destination" 30
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --sync $((SX + (AX - SX) * step / 8)) "$SY" || fail "xdotool"
  sleep 0.05
done
xdotool mouseup 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: heal moved " 30
last_line "edit: heal moved " | grep -q "pushed" || fail "the destination's move made no step"
[ "$(grep -ac "edit: history Healing Stroke Change" "$T/trace")" -eq 2 ] || fail "not one more change step"
aw_deadline=$(($(now_ms) + 30000))
while :; do
  LEVEL=$(grey heal_edit_away $SPOT) || exit 1
  [ "$LEVEL" -lt $((open_spot + 25)) ] && break
  [ "$(now_ms)" -lt "$aw_deadline" ] || fail "the spot stays at $LEVEL with the heal moved away"
  sleep 0.2
done
echo "away: $LEVEL"
xdotool key ctrl+z || fail "xdotool"
until_spot heal_edit_back near
echo "back: $LEVEL"

# Twice back: the source's move, then the heal.
xdotool key ctrl+z || fail "xdotool"
sleep 1
xdotool key ctrl+z || fail "xdotool"
un_deadline=$(($(now_ms) + 30000))
while :; do
  LEVEL=$(grey heal_edit_undone $SPOT) || exit 1
  [ "$LEVEL" -lt $((open_spot + 25)) ] && break
  [ "$(now_ms)" -lt "$un_deadline" ] || fail "the spot stays at $LEVEL after two undos"
  sleep 0.2
done
echo "undone: $LEVEL"

# The Blemish Brush is the group's tool 16.
retouch_pick P2bl 16
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
