#!/bin/sh
# Under an X server with a window manager: a flat grey photo opened in the edit module; on the
# Effects tab "Color Enhancer" added, "Tungsten" chosen in its white-balance list cools the grey,
# one "edit: history" step "WB Tungsten"; "Shade" then warms it past the start, one step; Ctrl+Z
# gives the tungsten's cool grey back.
# The screens are kept as <build>/screenshots/edit_effects_wb_{tungsten,shade,undo}.png.
. "$(dirname "$0")/lib.sh"
grey_in_edit 150
xdotool windowactivate --sync "$EDIT_WINDOW" 2>/dev/null
sleep 1
photo_rect
set -- $rect
X0=$1 Y0=$2 W=$3 H=$4
BOX="$((X0 + W / 4)) $((Y0 + H / 4)) $((W / 2)) $((H / 2))"
GREY=$(warmth edit_effects_wb_start $BOX) || exit 1

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "vivid" "Color Enhancer"
sleep 1
# choose_light NAME: the white-balance list opened, NAME typed and taken: one step "WB NAME".
choose_light() {
  cl_steps=$(count_lines "edit: history ")
  trace_mark
  wait_trace "pane: combo whiteBalanceComboBox " 30
  click_traced "pane: combo whiteBalanceComboBox"
  sleep 0.6
  xdotool type --delay 60 "$1" || fail "xdotool type"
  sleep 0.3
  xdotool key Return || fail "xdotool key"
  wait_trace_after "$MARK" "edit: history WB $1" 60
  [ "$(count_lines "edit: history ")" -eq $((cl_steps + 1)) ] || fail "$1 made more than one step"
}
choose_light Tungsten
wait_warmth edit_effects_wb_tungsten $BOX below $((GREY - 20))
COOL=$WARM_NOW
choose_light Shade
wait_warmth edit_effects_wb_shade $BOX above $((GREY + 10))
WARM=$WARM_NOW

xdotool mousemove $((X0 + W / 2)) $((Y0 + H + 30)) click 1 || fail "xdotool"
sleep 0.3
xdotool key ctrl+z || fail "xdotool ctrl+z"
wait_trace "edit: undo WB Shade" 60
wait_warmth edit_effects_wb_undo $BOX below $((COOL + 4))
echo "white balance: warmth $GREY -> tungsten $COOL -> shade $WARM -> $WARM_NOW after undo"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
