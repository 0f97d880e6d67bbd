#!/bin/sh
# Under an X server with a window manager: a flat grey photo with a black bar down its middle
# opened in the edit module; on the Effects tab "Color Balance" added from the picker, the
# highlights' Amount typed as 100 (their hue red) reddens the light grey on the screen while its
# grey level stays; the change is one "edit: history" step, the Shadows button shows the shadows'
# own amount (0) without a step, a press held on the Amount caption shows no amount until it is let
# go, and one Ctrl+Z takes the red back.
# The screens are kept as <build>/screenshots/edit_effects_color_balance_{start,added,full,held,released,shadows,undo}.png.
. "$(dirname "$0")/lib.sh"

bar_in_edit
bar_boxes
WARM0=$(warmth edit_effects_color_balance_start $FIELD) || exit 1
GREY0=$(grey edit_effects_color_balance_start $FIELD) || exit 1

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "balance" "Color Balance"
sleep 1
ADDED=$(warmth edit_effects_color_balance_added $FIELD) || exit 1
typed_step saturationSlider 100 "Highlights Amount 100"
wait_warmth edit_effects_color_balance_full $FIELD above $((ADDED + 8))
FULL=$WARM_NOW
GREY1=$(grey edit_effects_color_balance_full $FIELD) || exit 1
[ $((GREY1 - GREY0)) -lt 8 ] && [ $((GREY0 - GREY1)) -lt 8 ] || fail "the grey level moved from $GREY0 to $GREY1"
steps=$(count_lines "edit: history ")
# A press held on the Amount caption (left of its slider, at the height of its number field) shows
# no amount until it is let go; no step.
edit_line=$(grep -a "pane: edit saturationSlider [0-9-]* [0-9-]* [0-9]* [0-9]*\$" "$T/trace" | tail -n 1)
left_line=$(grep -a "pane: style button Warm Cool [0-9-]* [0-9-]* [0-9]* [0-9]*\$" "$T/trace" | tail -n 1)
[ -n "$edit_line" ] && [ -n "$left_line" ] || fail "no place of the Amount caption"
set -- ${edit_line#*saturationSlider }
CY=$(($2 + $4 / 2))
set -- ${left_line#*Warm Cool }
CX=$(($1 + 12))
xdotool mousemove $CX $CY mousedown 1 || fail "xdotool"
wait_warmth edit_effects_color_balance_held $FIELD below $((FULL - 20))
HELD=$WARM_NOW
xdotool mouseup 1 || fail "xdotool"
wait_warmth edit_effects_color_balance_released $FIELD above $((FULL - 5))
[ "$(count_lines "edit: history ")" -eq "$steps" ] || fail "holding the caption made a step"
echo "held: warmth $HELD, released: $WARM_NOW"
click_traced "pane: button shadowsButton"
sleep 0.5
screenshot edit_effects_color_balance_shadows >/dev/null
[ "$(count_lines "edit: history ")" -eq "$steps" ] || fail "choosing the shadows made a step"
xdotool mousemove $((X0 + W / 2)) $((Y0 + H + 30)) click 1 || fail "xdotool"
sleep 0.3
xdotool key ctrl+z || fail "xdotool ctrl+z"
wait_warmth edit_effects_color_balance_undo $FIELD below $((FULL - 5))
BACK=$WARM_NOW
[ $((BACK - ADDED)) -lt 4 ] && [ $((ADDED - BACK)) -lt 4 ] || fail "undo left warmth $BACK, not $ADDED"
echo "warmth $WARM0 -> $ADDED -> $FULL -> $BACK; grey $GREY0 -> $GREY1"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
