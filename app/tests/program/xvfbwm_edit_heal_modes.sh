#!/bin/sh
# Under an X server with a window manager: a grey gradient with a dark 12-pixel spot opens in the
# edit module; the Healing Brush's bar set to Move ("edit: heal mode 3"), a click on the spot is
# one "Heal Stroke" step that moves it: its place is filled from the grey about it and the spot
# shows where the heal lies, beside it; Ctrl+Z brings it back. The module's store keeps the mode
# ("HealingBrushMode" 3) for the next session. The screens are kept as
# <build>/screenshots/heal_modes_{open,moved,undone}.png.
. "$(dirname "$0")/lib.sh"
dusty_in_edit heal_modes_open "rgb(25,25,25)"
[ $((open_near - open_spot)) -gt 60 ] || fail "no dark spot on the first screen ($open_spot beside $open_near)"

retouch_pick P2he 26
retouch_size P2he 40

# The mode list, its fourth entry by the keys.
wait_trace "edit: brush bar mHealModeComboBox " 60
trace_mark
click_traced "edit: brush bar mHealModeComboBox"
sleep 0.5
xdotool key Down Down Down Return || fail "xdotool"
wait_trace_after "$MARK" "edit: heal mode 3" 30

# A click on the spot: one step, the spot moved off its place.
trace_mark
xdotool mousemove --sync "$SX" "$SY" click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: retouch retouch_heal 1 points" 30
line=$(last_line "edit: retouch retouch_heal 1 points")
echo "$line" | grep -q " mode 3 pushed" || fail "not a move: $line"
wait_trace_after "$MARK" "edit: history Heal Stroke" 30
until_spot heal_modes_moved near
echo "spot's place: $LEVEL"
# Where the heal lies: the stroke's offset (the photo's pixels, 600 across, shown $W wide) leads
# from there back to the spot.
set -- $rect
W=$3
DX=$(echo "$line" | sed 's/.* offset \([-0-9.]*\) \([-0-9.]*\) .*/\1/')
DY=$(echo "$line" | sed 's/.* offset \([-0-9.]*\) \([-0-9.]*\) .*/\2/')
HX=$(awk -v s="$SX" -v d="$DX" -v w="$W" 'BEGIN { printf "%d", s - d * w / 600 }')
HY=$(awk -v s="$SY" -v d="$DY" -v w="$W" 'BEGIN { printf "%d", s - d * w / 600 }')
echo "the heal at $HX $HY (offset $DX $DY)"
THERE=$(grey heal_modes_moved $((HX - 1)) $((HY - 1)) 3 3) || exit 1
[ "$THERE" -lt $((open_near - 40)) ] || fail "no spot where the heal lies ($THERE beside $open_near)"
echo "moved there: $THERE"

xdotool key ctrl+z || fail "xdotool"
until_spot heal_modes_undone dark
echo "undone: $LEVEL"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
grep -rqs "HealingBrushMode=3" "$ZELK_HOME" || fail "the mode is not kept in the store"
exit 0
