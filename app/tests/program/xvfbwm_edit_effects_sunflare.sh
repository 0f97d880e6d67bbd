#!/bin/sh
# Under an X server with a window manager: a grey photo with a black bar opened in the edit module;
# on the Effects tab "Sunrays" added from the picker lays the program's first sun flare over the
# photo's middle at once (the middle lighter); its centre button, then a click near the photo's
# top-left corner, moves the flare there as one "Sun Flare Center" step: the top-left corner
# lighter than before and than the bottom-right one. One Ctrl+Z puts the flare back in the middle.
# The "Sun Flare" style button puts it at the top left as one step (that corner lighter), and the
# Brightness row typed to -100 dims it as one step. Fit to Canvas is one step; the Sunshine rows'
# Amount typed to 100 warms the photo as one step, and Fade typed to 100 takes it away from the
# corner farthest from the flare as one step.
# The screens are kept as <build>/screenshots/edit_effects_sunflare_{start,added,moved,undo,style,dimmed,fit,sunshine,
# faded}.png.
. "$(dirname "$0")/lib.sh"
bar_in_edit
bar_boxes
OPPOSITE="$((X0 + W - W / 12)) $((Y0 + H - H / 12)) $((W / 12)) $((H / 12))"
CORNER0=$(grey edit_effects_sunflare_start $CORNER) || exit 1
FIELD0=$(grey edit_effects_sunflare_start $FIELD) || exit 1
# The flare's light in the middle of the photo, beside the bar.
MIDDLE=$BESIDE
MIDDLE0=$(grey edit_effects_sunflare_start $MIDDLE) || exit 1

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "sunrays" "Sunrays"
wait_grey edit_effects_sunflare_added $MIDDLE above $((MIDDLE0 + 15))
MIDDLE1=$LEVEL_NOW
CORNER1=$(grey edit_effects_sunflare_added $CORNER) || exit 1

steps=$(count_lines "edit: history ")
trace_mark
wait_trace "pane: widget centerButton " 30
click_traced "pane: widget centerButton"
wait_trace_after "$MARK" "pane: sun flare centring on" 30
sleep 0.3
xdotool mousemove $((X0 + W / 10)) $((Y0 + H / 10)) click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: history Sun Flare Center" 30
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] || fail "the centre made more than one step"
wait_grey edit_effects_sunflare_moved $CORNER above $((CORNER1 + 8))
CORNER2=$LEVEL_NOW
OPPOSITE2=$(grey edit_effects_sunflare_moved $OPPOSITE) || exit 1
[ "$OPPOSITE2" -lt $((CORNER2 - 8)) ] || fail "the bottom-right corner is not darker: top-left $CORNER2 bottom-right $OPPOSITE2"

# One Ctrl+Z: the flare back in the middle, the corner as before.
undo_to edit_effects_sunflare_undo $CORNER below $((CORNER2 - 5)) "$CORNER1"
echo "field $FIELD0; middle $MIDDLE0 -> $MIDDLE1; top-left $CORNER0 -> $CORNER1 -> moved $CORNER2 (bottom-right $OPPOSITE2) -> undo $LEVEL_NOW"

# The "Sun Flare" style button: the flare at the top left as one "Style Sun Flare" step; then the
# brightness typed down to -100: the flare's light dimmed, one step.
AT_STYLE="$((X0 + W / 4 - W / 24)) $((Y0 + H / 5 - H / 24)) $((W / 12)) $((H / 12))"
BEFORE=$(grey edit_effects_sunflare_undo $AT_STYLE) || exit 1
steps=$(count_lines "edit: history ")
trace_mark
wait_trace "pane: style button Sun Flare " 30
click_traced "pane: style button Sun Flare"
wait_trace_after "$MARK" "edit: history Style Sun Flare" 30
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] || fail "the style made more than one step"
wait_grey edit_effects_sunflare_style $AT_STYLE above $((BEFORE + 20))
STYLED=$LEVEL_NOW
typed_step brightnessSlider -100 "Brightness"
wait_grey edit_effects_sunflare_dimmed $AT_STYLE below $((STYLED - 20))
echo "style Sun Flare: at its centre $BEFORE -> $STYLED -> brightness -100: $LEVEL_NOW"

# Fit to Canvas is one step (a photo of one layer: its canvas is the photo). The Sunshine rows:
# Amount typed to 100 warms the grey field as one step; Fade typed to 100 takes the warmth away
# from the corner farthest from the flare (top left) as one step, the field nearer it keeping more.
steps=$(count_lines "edit: history ")
trace_mark
click_traced "pane: widget cbFitToCanvas"
wait_trace_after "$MARK" "edit: history Fit to Canvas" 30
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] || fail "Fit to Canvas made more than one step"
WARM0=$(warmth edit_effects_sunflare_fit $OPPOSITE) || exit 1
typed_step amountSlider 100 "Amount"
wait_warmth edit_effects_sunflare_sunshine $OPPOSITE above $((WARM0 + 10))
WARM1=$WARM_NOW
NEAR1=$(warmth edit_effects_sunflare_sunshine $FIELD) || exit 1
typed_step fadeSlider 100 "Fade"
wait_warmth edit_effects_sunflare_faded $OPPOSITE below $((WARM0 + 4))
WARM2=$WARM_NOW
NEAR2=$(warmth edit_effects_sunflare_faded $FIELD) || exit 1
[ "$NEAR2" -gt $((WARM2 + 4)) ] || fail "faded: the field nearer the flare $NEAR2 is not warmer than the far corner $WARM2"
echo "sunshine: far corner's warmth $WARM0 -> amount 100: $WARM1 (field $NEAR1) -> fade 100: $WARM2 (field $NEAR2)"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
