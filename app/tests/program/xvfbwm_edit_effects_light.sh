#!/bin/sh
# Under an X server with a window manager: a flat grey photo with a black bar down its middle
# opened in the edit module; on the Effects tab "Sunshine" added from the picker lifts and warms
# the grey on the screen, and its Amount typed as 100 lifts it further; "Glow" added spreads light
# into the bar, and its Amount typed as 100 spreads more; each change is one "edit: history" step,
# and one Ctrl+Z takes the last back on the screen.
# The screens are kept as <build>/screenshots/edit_effects_light_{start,sunshine,sunshine_full,glow,glow_full,undo}.png.
. "$(dirname "$0")/lib.sh"
bar_in_edit
bar_boxes
FIELD0=$(grey edit_effects_light_start $FIELD) || exit 1
BAR0=$(grey edit_effects_light_start $BAR) || exit 1
[ "$BAR0" -lt 10 ] || fail "the bar is not black: $BAR0"
# warmth SHOT: red less blue of the far field.
warmth() {
  w_shot=$(screenshot "$1") || exit 1
  box_colour "$w_shot" $FIELD | awk '{ print $1 - $3 }'
}

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30

# Sunshine at its default amount: the field lighter and warmer; at 100 lighter still.
add_effect "sunsh" "Sunshine"
wait_grey edit_effects_light_sunshine $FIELD above $((FIELD0 + 8))
SUNNY=$LEVEL_NOW
WARM=$(warmth edit_effects_light_sunshine) || exit 1
[ "$WARM" -gt 6 ] || fail "the sunshine is not warm: red less blue $WARM"
typed_step amountSlider 100 "Amount 100"
wait_grey edit_effects_light_sunshine_full $FIELD above $((SUNNY + 5))
SUNNIER=$LEVEL_NOW

# Glow at its default amount: light spread into the black bar; at 100 more of it.
add_effect "glow" "Glow"
wait_grey edit_effects_light_glow $BAR above $((BAR0 + 10))
GLOWED=$LEVEL_NOW
# Glow's own Amount field, above Sunshine's pane and its field of the same name.
typed_step amountSlider 100 "Amount 100" "$(highest_traced "pane: edit amountSlider")"
wait_grey edit_effects_light_glow_full $BAR above $((GLOWED + 5))
FULL=$LEVEL_NOW

# One Ctrl+Z: the glow's Amount step taken back, the bar as the added glow left it.
undo_to edit_effects_light_undo $BAR below $((FULL - 3)) "$GLOWED"
BACK=$LEVEL_NOW
echo "field $FIELD0 -> $SUNNY -> $SUNNIER (red less blue $WARM); bar $BAR0 -> $GLOWED -> $FULL -> $BACK"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
