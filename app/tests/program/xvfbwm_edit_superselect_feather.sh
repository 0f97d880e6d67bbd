#!/bin/sh
# Under an X server with a window manager: a photo of a red disc on a blue ground opened for
# editing; Super Select picks the disc and Add makes it the mask of a new adjustment, its Exposure
# at 1. The bar's Feather, disabled while a part is picked, then feathers that mask: 30 typed is
# one "Mask Feather 30" step, the brightening spreads past the disc's edge onto the ground and the
# disc's rim is less bright; Ctrl+Z gives the sharp edge back. Screens:
# <build>/screenshots/edit_superselect_feather_{added,feathered,undone}.png.
. "$(dirname "$0")/lib.sh"
disc_in_edit
# Just outside the disc's edge (radius 100 about (300, 200)) and just inside it.
OUT="$(sx 297) $(sy 308) 6 6"
RIM="$(sx 297) $(sy 286) 6 6"
steps() { grep -ac "edit: history " "$T/trace"; }
super_select_started
wait_trace "tools: bar P2ss shown" 30
out_before=$(grey edit_superselect_feather_start $OUT) || exit 1
rim_before=$(grey edit_superselect_feather_start $RIM) || exit 1
trace_mark
xdotool mousemove --sync "$(sx 300)" "$(sy 200)" click 1 || fail "xdotool"
wait_trace_after "$MARK" "tools: super select added segment" 30
wait_trace_after "$MARK" "tools: bar P2ss shown" 30
sleep 0.5
trace_mark
click_traced "edit: super select bar superSelectAdd"
wait_trace_after "$MARK" "tools: super select added 1 parts 0" 30
wait_trace_after "$MARK" "edit: history Super Select" 30
sleep 1
adjustment_exposure_typed 1
wait_grey edit_superselect_feather_added $RIM above $((rim_before + 20))
rim_sharp=$LEVEL_NOW
out_sharp=$(grey edit_superselect_feather_added $OUT) || exit 1
echo "sharp: rim $rim_sharp (before $rim_before), outside $out_sharp (before $out_before)"
[ $((out_sharp - out_before)) -lt 6 ] || fail "the sharp mask brightens the ground ($out_sharp, was $out_before)"

# The feather typed into the bar: one step; the edge soft.
steps_now=$(steps)
xdotool windowactivate --sync "$win" 2>/dev/null
trace_mark
click_traced "edit: super select bar superSelectFeatherEdit"
xdotool key ctrl+a type 30 || fail "xdotool"
xdotool key Return || fail "xdotool"
wait_trace_after "$MARK" "tools: super select feather 30 0" 30
wait_trace_after "$MARK" "edit: history Mask Feather 30" 30
[ "$(steps)" -eq $((steps_now + 1)) ] || fail "the feather left more or less than one step"
wait_grey edit_superselect_feather_feathered $OUT above $((out_sharp + 10))
out_soft=$LEVEL_NOW
rim_soft=$(grey edit_superselect_feather_feathered $RIM) || exit 1
echo "feathered: rim $rim_soft, outside $out_soft"
[ "$rim_soft" -lt $((rim_sharp - 5)) ] || fail "the rim is as bright as before ($rim_soft, was $rim_sharp)"

xdotool mousemove --sync $((X0 + W / 2)) $((Y0 + H + 40)) || fail "xdotool"
trace_mark
xdotool key ctrl+z || fail "xdotool"
wait_trace_after "$MARK" "edit: undo Mask Feather 30" 30
wait_grey edit_superselect_feather_undone $OUT below $((out_sharp + 4))
echo "undone: outside $LEVEL_NOW"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
