#!/bin/sh
# Under an X server with a window manager: a 3000 x 2000 raw chart opened in the edit module, the
# tool well's Transform clicked: the bottom-right grip dragged inwards with Shift sizes the layer
# in its ratio with its top-left corner where it was, landed on whole pixels; the bar's width
# field typed 1500 halves the width only; Fill covers the canvas again; the rotation handle
# dragged turns the layer by the dragged angle; Rotate Right adds a quarter and Fill covers the
# turned canvas (scale 1.5); the bar's Apply makes it all one "Transform" step, Ctrl+Z takes it back and
# Ctrl+Shift+Z does it again, each step traced once.
# The screens are kept as <build>/screenshots/edit_transform_grips_{sized,typed,turned,filled,undone,redone}.png.
. "$(dirname "$0")/lib.sh"
chart_in_edit 3000x2000
tool_well_clicked P2tr
wait_trace_after "$MARK" "edit: tool current 35" 30
wait_trace_after "$MARK" "edit: transform begin " 30
wait_trace_after "$MARK" "tools: bar P2tr shown " 30
# at STEP: the newest "edit: transform STEP" line's numbers: TX TY ANGLE SX SY, the outline's
# corners on the screen X0 Y0 (top-left) … X3 Y3.
at() {
  line=$(last_line "edit: transform $1 ")
  [ -n "$line" ] || fail "no \"edit: transform $1\" line"
  set -- $(echo "$line" | sed 's/.*edit: transform [a-z]* //; s/angle //; s/scale //; s/screen //')
  TX=$1 TY=$2 ANGLE=$3 SX=$4 SY=$5 X0=$6 Y0=$7 X1=$8 Y1=$9
  shift 9
  X2=$1 Y2=$2 X3=$3 Y3=$4
}
# near A B TOLERANCE: |A - B| <= TOLERANCE (decimals).
near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= t) }'; }
at begin
xdotool windowactivate --sync "$EDIT_WINDOW" 2>/dev/null || true
# Once the window's columns have settled, a click on the photo (which moves nothing) gives the
# box's corners where they are now.
sleep 2
trace_mark
xdotool mousemove --sync $(((X0 + X2) / 2)) $(((Y0 + Y2) / 2)) click 1 || fail "xdotool click"
wait_trace_after "$MARK" "edit: transform moved " 30
at moved
BX0=$X0 BY0=$Y0
# The grip is taken a little inside the corner (at fit the corner lies on the preview's edge).
X2=$((X2 - 3)) Y2=$((Y2 - 3))

# The bottom-right grip with Shift, 200 points left and 40 up: the box shrinks in its 3:2 ratio.
trace_mark
xdotool keydown shift || fail "xdotool shift"
crop_drag "$X2" "$Y2" $((X2 - 200)) $((Y2 - 40))
xdotool keyup shift || fail "xdotool shift"
wait_trace_after "$MARK" "edit: transform moved " 30
at moved
echo "sized: scale $SX $SY, top-left $X0 $Y0 (was $BX0 $BY0)"
near "$SX" "$SY" 0.002 || fail "Shift kept no ratio: scale $SX $SY"
near "$SX" 0.9 0.08 || fail "the corner's drag gave scale $SX"
near "$X0" "$BX0" 2 && near "$Y0" "$BY0" 2 || fail "the top-left corner moved from $BX0 $BY0 to $X0 $Y0"
near "$TX" "${TX%.*}" 0 && near "$TY" "${TY%.*}" 0 || fail "not landed on whole pixels: $TX $TY"
sleep 1.5
screenshot edit_transform_grips_sized >/dev/null

# The width typed: 1500 pixels wide, the height kept.
click_traced "edit: transform width field"
trace_mark
xdotool key ctrl+a type 1500 || fail "xdotool type"
xdotool key Return || fail "xdotool Return"
wait_trace_after "$MARK" "edit: transform typed " 30
at typed
near "$SX" 0.5 0.0001 || fail "the typed width gave scale $SX"
near "$SY" "$(last_line "edit: transform moved " | sed 's/.* scale [^ ]* \([^ ]*\) .*/\1/')" 0.0001 ||
  fail "the typed width changed the height: $SY"
sleep 1.5
screenshot edit_transform_grips_typed >/dev/null

# Fill: the layer covers the canvas again.
trace_mark
click_traced "edit: transform fill button"
wait_trace_after "$MARK" "edit: transform filled " 30
at filled
[ "$TX $TY $ANGLE $SX $SY" = "0 0 0 1 1" ] || fail "fill gave $TX $TY angle $ANGLE scale $SX $SY"

# The rotation handle, 24 points over the top edge's middle, dragged 100 points right: the turn
# is the angle between the two directions from the box's middle.
CX=$(((X0 + X2) / 2)) CY=$(((Y0 + Y2) / 2))
HX=$(((X0 + X1) / 2)) HY=$(((Y0 + Y1) / 2 - 24))
trace_mark
crop_drag "$HX" "$HY" $((HX + 100)) "$HY"
wait_trace_after "$MARK" "edit: transform moved " 30
at moved
WANT=$(awk -v dx=100 -v dy=$((CY - HY)) 'BEGIN { printf "%.2f", atan2(dx, dy) * 57.29578 }')
echo "turned by $ANGLE (the drag's $WANT)"
near "$ANGLE" "$WANT" 1 || fail "the handle turned the layer by $ANGLE, not $WANT"
sleep 1.5
screenshot edit_transform_grips_turned >/dev/null

# A quarter more and Fill: the turned canvas is 2000 x 3000 in the layer's axes, so 1.5.
trace_mark
click_traced "edit: transform rotate right button"
wait_trace_after "$MARK" "edit: transform turned " 30
at turned
near "$ANGLE" "$(awk -v a="$WANT" 'BEGIN { print a + 90 }')" 1 || fail "Rotate Right gave $ANGLE"
xdotool mousemove 0 0 || true
trace_mark
click_traced "edit: transform fill button"
wait_trace_after "$MARK" "edit: transform filled " 30
at filled
near "$SX" "$SY" 0 || fail "fill scaled unevenly: $SX $SY"
awk -v s="$SX" 'BEGIN { exit !(s >= 1.5) }' || fail "fill of the turned layer gave scale $SX"
[ "$(grep -ac "edit: history Transform" "$T/trace")" -eq 0 ] || fail "a step before Apply"
sleep 1.5
screenshot edit_transform_grips_filled >/dev/null

# The bar's Apply: one step; Ctrl+Z from the pan-and-zoom tool takes it back, Ctrl+Shift+Z again.
trace_mark
click_traced "edit: transform apply button"
wait_trace_after "$MARK" "edit: transform applied " 30
wait_trace_after "$MARK" "edit: history Transform" 30
tool_well_clicked PTpz
wait_trace_after "$MARK" "edit: tool current 9" 30
[ "$(grep -ac "edit: history Transform" "$T/trace")" -eq 1 ] || fail "not one Transform step"
xdotool key ctrl+z || fail "xdotool ctrl+z"
wait_trace_after "$MARK" "edit: undo Transform" 30
sleep 2
screenshot edit_transform_grips_undone >/dev/null
# Ctrl+Shift+Z does it again; the push, the undo and the redo are traced once each.
xdotool key ctrl+shift+z || fail "xdotool ctrl+shift+z"
wait_trace_after "$MARK" "edit: redo Transform" 30
sleep 2
screenshot edit_transform_grips_redone >/dev/null
for line in "edit: history Transform" "edit: undo Transform" "edit: redo Transform"; do
  [ "$(grep -ac "$line" "$T/trace")" -eq 1 ] || fail "not one \"$line\" line"
done
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
