#!/bin/sh
# Under an X server with a window manager: a photo of a red disc on a blue ground opened for
# editing (a whole-photo adjustment of Exposure 1 made and undone first, as the brightened
# reference). Super Select from the tool well: the pointer over the disc highlights it and over the
# ground takes the highlight off it; a click picks the disc, Ctrl+Z and Ctrl+Shift+Z take the pick
# back and again on the tool's own undo (the document's history unchanged); Add makes the disc the
# mask of a new local adjustment as one "Super Select" step, and with its Exposure at 1 the
# brightened part of the screen is the disc (overlap at least 0.9 of the union). Done then leaves
# the tool without a step, and so does Escape with a part picked. Liquify Bloat held at the disc's
# middle then swells it, and the brightening goes with it past the disc's old edge. Painted out,
# a new adjustment brightens the ground. The screens are kept as
# <build>/screenshots/edit_superselect_{bright,hover,ground,picked,added,left,bloated,painted_out}.png.
. "$(dirname "$0")/lib.sh"
disc_in_edit
OUTSIDE="$((X0 - 150)) $((Y0 + 20))"
CORNER="$(sx 20) $(sy 20) 8 8"
DISC="$(sx 290) $(sy 190) 20 20"
BEFORE=$(grey edit_superselect_start $CORNER) || exit 1
DISC_BEFORE=$(grey edit_superselect_start $DISC) || exit 1
steps() { grep -ac "edit: history " "$T/trace"; }

# The reference: the whole photo brightened, then both steps undone.
local_adjustment_bright edit_superselect_bright
xdotool key ctrl+z ctrl+z || fail "xdotool"
wait_corner edit_superselect_undone below $((BEFORE + 6))

EDIT_WINDOW=$win
tool_well_clicked P2ss
wait_trace_after "$MARK" "edit: tool current 39" 30
wait_trace_after "$MARK" "tools: super select started segments" 60
wait_trace "tools: bar P2ss shown" 30
start_steps=$(steps)

# Hover: the disc tinted while the pointer is over it, as it was once the pointer is on the ground.
trace_mark
xdotool mousemove --sync "$(sx 300)" "$(sy 200)" || fail "xdotool"
xdotool mousemove --sync "$(sx 302)" "$(sy 201)" || fail "xdotool"
wait_trace_after "$MARK" "tools: super select hover " 30
sleep 0.5
hover=$(grey edit_superselect_hover $DISC) || exit 1
echo "disc grey: $DISC_BEFORE, hovered $hover"
[ $((hover - DISC_BEFORE)) -gt 8 ] || [ $((DISC_BEFORE - hover)) -gt 8 ] || fail "the hovered disc looks the same"
trace_mark
xdotool mousemove --sync "$(sx 60)" "$(sy 60)" || fail "xdotool"
xdotool mousemove --sync "$(sx 62)" "$(sy 61)" || fail "xdotool"
wait_trace_after "$MARK" "tools: super select hover " 30
sleep 0.5
ground=$(grey edit_superselect_ground $DISC) || exit 1
[ $((ground - DISC_BEFORE)) -lt 5 ] && [ $((DISC_BEFORE - ground)) -lt 5 ] || fail "the disc stays tinted ($ground, not $DISC_BEFORE)"

# A click picks the disc; the tool's own undo takes it back and again.
trace_mark
xdotool mousemove --sync "$(sx 300)" "$(sy 200)" click 1 || fail "xdotool"
wait_trace_after "$MARK" "tools: super select added segment" 30
xdotool key ctrl+z || fail "xdotool"
wait_trace_after "$MARK" "tools: super select picked 0" 30
xdotool key ctrl+shift+z || fail "xdotool"
wait_trace_after "$MARK" "tools: super select picked 1" 30
sleep 0.5
screenshot edit_superselect_picked >/dev/null
[ "$(steps)" -eq "$start_steps" ] || fail "picking left steps in the document's history"

# Add: one step, a new adjustment masked to the disc; its Exposure at 1 brightens the disc alone.
wait_trace "edit: super select bar superSelectAdd " 30
trace_mark
click_traced "edit: super select bar superSelectAdd"
wait_trace_after "$MARK" "tools: super select added 1 parts 0" 30
wait_trace_after "$MARK" "edit: history Super Select" 30
[ "$(steps)" -eq $((start_steps + 1)) ] || fail "Add left more or less than one step"
sleep 1
adjustment_exposure_typed 1
wait_grey edit_superselect_added $DISC above $((DISC_BEFORE + 20))
sleep 0.5
shot=$(screenshot edit_superselect_added) || exit 1
disc_overlap "$shot" "$SCREENSHOTS/edit_superselect_bright.png" || fail "the brightened part is not the disc"

# Done leaves the tool; nothing more is added. Again with a part picked, Escape leaves it so too.
steps_now=$(steps)
trace_mark
click_traced "edit: super select bar superSelectDone"
wait_trace_after "$MARK" "edit: tool current 9" 30
tool_well_clicked P2ss
wait_trace_after "$MARK" "tools: super select started segments" 60
trace_mark
xdotool mousemove --sync "$(sx 60)" "$(sy 60)" click 1 || fail "xdotool"
wait_trace_after "$MARK" "tools: super select added segment" 30
xdotool key Escape || fail "xdotool"
wait_trace_after "$MARK" "edit: tool current 9" 30
wait_trace_after "$MARK" "tools: super select ended" 30
sleep 0.5
screenshot edit_superselect_left >/dev/null
[ "$(steps)" -eq "$steps_now" ] || fail "Done or Escape left a step"

# The mask follows the warp: Liquify Bloat (size 400) held at the disc's middle swells the disc,
# and the brightening goes with it, past the disc's old edge.
EDGE="$(sx 297) $(sy 306) 6 6"
edge_before=$(grey edit_superselect_edge $EDGE) || exit 1
centre=$(grey edit_superselect_edge $DISC) || exit 1
liquify_pick 5
click_traced "edit: liquify bar liquifySizeEdit"
xdotool key ctrl+a type 400 || fail "xdotool"
trace_mark
xdotool key Return || fail "xdotool"
wait_trace_after "$MARK" "edit: liquify brush 400 100" 30
trace_mark
xdotool mousemove --sync "$(sx 300)" "$(sy 200)" mousedown 1 || fail "xdotool"
sleep 1.5
xdotool mouseup 1 || fail "xdotool"
xdotool mousemove --sync $((X0 + W / 2)) $((Y0 + H + 40)) || fail "xdotool"
wait_trace_after "$MARK" "edit: history Liquify Bloat Stroke" 30
sleep 1
edge=$(grey edit_superselect_bloated $EDGE) || exit 1
echo "past the old edge: $edge_before before, $edge bloated (the brightened disc $centre)"
[ $((edge - centre)) -lt 12 ] && [ $((centre - edge)) -lt 12 ] || fail "past the old edge the swollen disc is not brightened ($edge, the disc $centre)"

# Painted out, Add puts the new adjustment on all but the part picked: the ground brightens.
tool_well_clicked P2ss
wait_trace_after "$MARK" "tools: super select started segments" 60
# The bar placed anew for this start (its lines from the first start name other places).
wait_trace_after "$MARK" "edit: super select bar superSelectMode " 30
sleep 0.5
trace_mark
click_traced "edit: super select bar superSelectMode"
sleep 0.5
xdotool key Down Return || fail "xdotool"
wait_trace_after "$MARK" "tools: super select mode paint out" 30
trace_mark
xdotool mousemove --sync "$(sx 300)" "$(sy 200)" click 1 || fail "xdotool"
wait_trace_after "$MARK" "tools: super select added segment" 30
# A pick shows the bar anew (its Add button moves): Add is clicked where the new bar has it.
wait_trace_after "$MARK" "tools: bar P2ss shown" 30
sleep 0.5
steps_now=$(steps)
click_traced "edit: super select bar superSelectAdd"
wait_trace_after "$MARK" "tools: super select added 1 parts 0" 30
[ "$(steps)" -eq $((steps_now + 1)) ] || fail "Add painted out left more or less than one step"
sleep 1
adjustment_exposure_typed 1
wait_corner edit_superselect_painted_out above $((BEFORE + 25))
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
