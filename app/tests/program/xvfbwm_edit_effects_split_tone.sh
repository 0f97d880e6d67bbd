#!/bin/sh
# Under an X server with a window manager: a flat grey photo with a black bar down its middle
# opened in the edit module; on the Effects tab "Split Tone" added from the picker, its highlight
# Amount typed as 100 warms the light grey on the screen (more red than blue) while its grey level
# stays; the change is one "edit: history" step, and one Ctrl+Z takes the warmth back. Then the
# highlights' Hue typed as 240 turns the highlight colour blue, so the light grey turns cooler, as
# one step that one Ctrl+Z takes back; the Mode list's "Screen" brightens the grey, one step.
# The screens are kept as <build>/screenshots/edit_effects_split_tone_{start,added,full,undo,blue,blue_undo,screen}.png.
. "$(dirname "$0")/lib.sh"

bar_in_edit
bar_boxes
WARM0=$(warmth edit_effects_split_tone_start $FIELD) || exit 1
GREY0=$(grey edit_effects_split_tone_start $FIELD) || exit 1

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "split" "Split Tone"
sleep 1
ADDED=$(warmth edit_effects_split_tone_added $FIELD) || exit 1
typed_step hiliteAmountSlider 100 "Amount 100"
wait_warmth edit_effects_split_tone_full $FIELD above $((ADDED + 8))
FULL=$WARM_NOW
GREY1=$(grey edit_effects_split_tone_full $FIELD) || exit 1
[ $((GREY1 - GREY0)) -lt 8 ] && [ $((GREY0 - GREY1)) -lt 8 ] || fail "the grey level moved from $GREY0 to $GREY1"
xdotool mousemove $((X0 + W / 2)) $((Y0 + H + 30)) click 1 || fail "xdotool"
sleep 0.3
xdotool key ctrl+z || fail "xdotool ctrl+z"
wait_warmth edit_effects_split_tone_undo $FIELD below $((FULL - 5))
BACK=$WARM_NOW
[ $((BACK - ADDED)) -lt 4 ] && [ $((ADDED - BACK)) -lt 4 ] || fail "undo left warmth $BACK, not $ADDED"
typed_step hiliteHueSlider 240 "Highlight Color Changed 240"
wait_warmth edit_effects_split_tone_blue $FIELD below $((ADDED - 10))
BLUE=$WARM_NOW
xdotool mousemove $((X0 + W / 2)) $((Y0 + H + 30)) click 1 || fail "xdotool"
sleep 0.3
xdotool key ctrl+z || fail "xdotool ctrl+z"
wait_warmth edit_effects_split_tone_blue_undo $FIELD above $((BLUE + 5))
[ $((WARM_NOW - ADDED)) -lt 4 ] && [ $((ADDED - WARM_NOW)) -lt 4 ] || fail "undo left warmth $WARM_NOW, not $ADDED"
list_step modeComboBox "Screen" "Mode Screen"
wait_grey edit_effects_split_tone_screen $FIELD above $((GREY0 + 6))
echo "warmth $WARM0 -> $ADDED -> $FULL -> $BACK -> blue $BLUE -> $WARM_NOW; grey $GREY0 -> $GREY1, screen $LEVEL_NOW"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
