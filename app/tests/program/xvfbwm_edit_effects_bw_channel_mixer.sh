#!/bin/sh
# Under an X server with a window manager: a six-patch chart (red, green, blue / cyan, magenta,
# yellow) opened in the edit module; on the Effects tab "Black & White" added, "Channel Mixer"
# chosen in its conversion list is one "edit: history" step that shows the Filter slider and
# renders the chart grey through a red filter (the red patch lighter than the blue); the Filter
# typed as 240 (blue) turns the blue patch lighter than the red, one step; Ctrl+Z gives the red
# filter's greys back; the Green style then turns the filter green and keeps the mixer.
# The screens are kept as <build>/screenshots/edit_effects_bw_mixer_{response,red,blue,undo,green_style}.png.
. "$(dirname "$0")/lib.sh"
patches_in_edit
# patch_grey SHOT N: patch N's mean green level (the grey) on the screenshot SHOT.
patch_grey() { patch_colours "$1" "$2" | awk '{ print $2 }'; }
# until_order SHOT A B WHAT: screens until patch A is at least 20 levels lighter than patch B,
# within a minute; their greys in GREY_A and GREY_B.
until_order() {
  uo_deadline=$(($(now_ms) + 60000))
  while :; do
    screenshot "$1" >/dev/null
    GREY_A=$(patch_grey "$1" "$2") GREY_B=$(patch_grey "$1" "$3")
    [ "$GREY_A" -ge $((GREY_B + 20)) ] && break
    [ "$(now_ms)" -lt "$uo_deadline" ] || fail "$4: patch $2 at $GREY_A, patch $3 at $GREY_B"
    sleep 0.3
  done
}

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "black" "Black & White"
sleep 1
screenshot edit_effects_bw_mixer_response >/dev/null
RED0=$(patch_grey edit_effects_bw_mixer_response 0)
BLUE0=$(patch_grey edit_effects_bw_mixer_response 2)

list_step colorResponseComboBox "Channel" "Conversion Channel Mixer"
until_order edit_effects_bw_mixer_red 0 2 "the red filter"
RED1=$GREY_A BLUE1=$GREY_B

wait_trace "pane: edit filterSlider " 30
typed_step filterSlider 240 "Filter"
until_order edit_effects_bw_mixer_blue 2 0 "the blue filter"
BLUE2=$GREY_A RED2=$GREY_B

undo_below
until_order edit_effects_bw_mixer_undo 0 2 "Ctrl+Z after the blue filter"
RED3=$GREY_A BLUE3=$GREY_B
[ $((RED3 - RED1)) -le 3 ] && [ $((RED1 - RED3)) -le 3 ] || fail "undo left the red patch at $RED3, not $RED1"
# The Green style in the channel mixer: one step that turns the filter green (the green patch
# lighter than the red) and keeps the mixer.
trace_mark
wait_trace "pane: style button Green " 30
click_traced "pane: style button Green"
wait_trace_after "$MARK" "edit: history Style Green" 30
until_order edit_effects_bw_mixer_green_style 1 0 "the Green style's filter"
GREEN4=$GREY_A RED4=$GREY_B
echo "red/blue patch greys: colour response $RED0/$BLUE0 -> red filter $RED1/$BLUE1 -> blue filter $RED2/$BLUE2 -> undo $RED3/$BLUE3; Green style: green/red $GREEN4/$RED4"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
