#!/bin/sh
# Under an X server with a window manager: a flat grey photo opened in the edit module; on the
# Effects tab "Curves" added from the picker changes nothing yet; a drag up from the middle of its
# composite curve brightens the grey, one "edit: history" step when released, which Ctrl+Z takes
# back; the Red curve chosen in its list (one step) and dragged up warms the grey, one step.
# The screens are kept as <build>/screenshots/edit_effects_curves_{added,bright,undo,red}.png.
. "$(dirname "$0")/lib.sh"
grey_on_effects_tab 120
add_effect "levels" "Curves"
sleep 1
GREY0=$(grey edit_effects_curves_added $BOX) || exit 1
WARM0=$(warmth edit_effects_curves_added $BOX) || exit 1

# The editor's square (the widget's own layout: a 24-pixel list row, 6-pixel margins) and its middle.
wait_trace "pane: widget curvesWidget " 30
set -- $(last_line "pane: widget curvesWidget " | sed 's/.*curvesWidget //')
CX=$1 CY=$2 CW=$3 CH=$4
SIDE=$((CW - 12))
[ $((CH - 36)) -lt "$SIDE" ] && SIDE=$((CH - 36))
LEFT=$((CX + (CW - SIDE) / 2))
TOP=$((CY + 30))
MX=$((LEFT + SIDE / 2))
MY=$((TOP + SIDE / 2))
# curve_drag: a press on the middle of the shown curve, a drag up by a fifth of the square, a release;
# exactly one history step whose line begins "edit: history $1".
curve_drag() {
  cd_steps=$(count_lines "edit: history ")
  trace_mark
  xdotool mousemove "$MX" "$MY" mousedown 1 || fail "xdotool"
  for d in 4 8 12 16 20 24 28 32 36 40; do
    xdotool mousemove "$MX" $((MY - SIDE * d / 200)) || fail "xdotool"
    sleep 0.05
  done
  xdotool mouseup 1 || fail "xdotool"
  wait_trace_after "$MARK" "edit: history $1" 30
  sleep 0.5
  [ "$(count_lines "edit: history ")" -eq $((cd_steps + 1)) ] || fail "the drag made more than one step"
}
curve_drag "Curve RGB"
wait_grey edit_effects_curves_bright $BOX above $((GREY0 + 20))
BRIGHT=$LEVEL_NOW

xdotool mousemove $((X0 + W / 2)) $((Y0 + H + 30)) click 1 || fail "xdotool"
sleep 0.3
xdotool key ctrl+z || fail "xdotool ctrl+z"
wait_grey edit_effects_curves_undo $BOX below $((GREY0 + 4))
echo "curves: grey $GREY0 -> $BRIGHT -> $LEVEL_NOW after undo"

list_step curveTypeComboBox "Red" "Curve Red"
curve_drag "Curve Red"
wait_warmth edit_effects_curves_red $BOX above $((WARM0 + 20))
echo "red curve: warmth $WARM0 -> $WARM_NOW"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
