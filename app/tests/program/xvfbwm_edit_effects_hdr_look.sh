#!/bin/sh
# Under an X server with a window manager: a flat grey photo with a black bar down its middle
# opened in the edit module; on the Effects tab "HDR Look" added from the picker draws the light
# field towards middle grey on the screen, and its Compression typed as 100 draws it further; the
# change is one "edit: history" step, and one Ctrl+Z takes it back on the screen.
# The screens are kept as <build>/screenshots/edit_effects_hdr_look_{start,added,full,undo}.png.
. "$(dirname "$0")/lib.sh"
bar_in_edit
bar_boxes
FIELD0=$(grey edit_effects_hdr_look_start $FIELD) || exit 1

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "hdr" "HDR Look"
wait_grey edit_effects_hdr_look_added $FIELD below $((FIELD0 - 5))
ADDED=$LEVEL_NOW
typed_step compressionSlider 100 "Compression 100"
wait_grey edit_effects_hdr_look_full $FIELD below $((ADDED - 5))
FULL=$LEVEL_NOW
undo_to edit_effects_hdr_look_undo $FIELD above $((FULL + 3)) "$ADDED"
BACK=$LEVEL_NOW
echo "field $FIELD0 -> $ADDED -> $FULL -> $BACK"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
