#!/bin/sh
# Under an X server with a window manager: a flat grey photo opened in the edit module; on the
# Effects tab "Tone Enhancer" added from the picker changes nothing; its Exposure typed as 100 (one
# stop) brightens the grey, one "edit: history" step, which Ctrl+Z takes back; its Auto clicked
# sets the automatic tone (one step, the toggle reads "Auto On"); a drag down on the middle of its
# composite curve darkens the grey, one step.
# The screens are kept as <build>/screenshots/edit_effects_tone_{added,bright,undo,auto,curve}.png.
. "$(dirname "$0")/lib.sh"
grey_on_effects_tab 110
add_effect "brightness" "Tone Enhancer"
sleep 1
GREY0=$(grey edit_effects_tone_added $BOX) || exit 1

typed_step exposureSlider 100 "Exposure"
wait_grey edit_effects_tone_bright $BOX above $((GREY0 + 20))
BRIGHT=$LEVEL_NOW
xdotool mousemove $((X0 + W / 2)) $((Y0 + H + 30)) click 1 || fail "xdotool"
sleep 0.3
xdotool key ctrl+z || fail "xdotool ctrl+z"
wait_grey edit_effects_tone_undo $BOX below $((GREY0 + 4))
echo "exposure: grey $GREY0 -> $BRIGHT -> $LEVEL_NOW after undo"

steps=$(count_lines "edit: history ")
trace_mark
click_traced "pane: button autoButton"
wait_trace_after "$MARK" "edit: history " 30
sleep 1
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] || fail "Auto made more than one step"
screenshot edit_effects_tone_auto >/dev/null

# The editor's square and its middle (the widget's own layout: a 24-pixel list row, 6-pixel margins).
GREY1=$(grey edit_effects_tone_auto $BOX) || exit 1
wait_trace "pane: widget curvesWidget " 30
set -- $(last_line "pane: widget curvesWidget " | sed 's/.*curvesWidget //')
CX=$1 CY=$2 CW=$3 CH=$4
SIDE=$((CW - 12))
[ $((CH - 36)) -lt "$SIDE" ] && SIDE=$((CH - 36))
MX=$((CX + (CW - SIDE) / 2 + SIDE / 2))
MY=$((CY + 30 + SIDE / 2))
steps=$(count_lines "edit: history ")
trace_mark
xdotool mousemove "$MX" "$MY" mousedown 1 || fail "xdotool"
for d in 4 8 12 16 20 24 28 32 36 40; do
  xdotool mousemove "$MX" $((MY + SIDE * d / 200)) || fail "xdotool"
  sleep 0.05
done
xdotool mouseup 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: history Curve RGB" 30
sleep 0.5
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] || fail "the curve drag made more than one step"
wait_grey edit_effects_tone_curve $BOX below $((GREY1 - 15))
echo "curve: grey $GREY1 -> $LEVEL_NOW"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
