#!/bin/sh
# Under an X server with a window manager, the program's own LUTs beside it: a flat grey photo
# opened in the edit module; on the Effects tab "LUT" added from the picker shows the program's
# "Basic" category; its "Warm" table chosen in the LUT combo warms the grey, one "edit: history"
# step, and "Identity" gives the grey back, one step.
# The screens are kept as <build>/screenshots/edit_effects_program_luts_{added,warm,identity}.png.
. "$(dirname "$0")/lib.sh"
grey_on_effects_tab 128
add_effect "LUT" "LUT"
sleep 1
WARM0=$(warmth edit_effects_program_luts_added $BOX) || exit 1
# table_step NAME: the LUT combo opened, NAME typed and taken, one step "LUT NAME".
table_step() {
  ts_steps=$(count_lines "edit: history ")
  trace_mark
  click_traced "pane: combo tableComboBox"
  sleep 0.6
  xdotool type --delay 60 "$1" || fail "xdotool type"
  sleep 0.3
  xdotool key Return || fail "xdotool key"
  wait_trace_after "$MARK" "edit: history LUT $1" 30
  sleep 0.5
  [ "$(count_lines "edit: history ")" -eq $((ts_steps + 1)) ] || fail "$1 made more than one step"
}
table_step Warm
wait_warmth edit_effects_program_luts_warm $BOX above $((WARM0 + 15))
WARM=$WARM_NOW
table_step Identity
wait_warmth edit_effects_program_luts_identity $BOX below $((WARM0 + 3))
echo "program LUTs: warmth $WARM0 -> $WARM (Warm) -> $WARM_NOW (Identity)"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
