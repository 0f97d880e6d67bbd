#!/bin/sh
# Under an X server with a window manager, the quick masks' colour mask from a fresh home: a photo
# of a red disc on a blue ground opened for editing, a local adjustment with Exposure 1 added (the
# whole photo brightened). Quick Mask: a keep stroke inside the disc, drop strokes outside it,
# Apply, Done: the adjustment's mask becomes a colour mask of the refined strokes that keeps the
# strokes and the refined edge ("edit: colour mask 0 pixels ... strokes refined"), one "Quick Mask"
# step, and the brightened part on the screen is the disc. AI Quick Mask painted out over it, the
# disc clicked, Done: a colour mask of one segment painted out, the ground brightened and the disc
# as at the start; Ctrl+Z gives back the quick mask's disc. Closed and started again, the photo
# comes back with the colour mask read from its stored settings: the disc brightened alone. The
# screens are kept as <build>/screenshots/edit_colour_mask_{bright,strokes,done,painted_out,undone,
# reopened}.png.
. "$(dirname "$0")/lib.sh"
disc_in_edit
OUTSIDE="$((X0 - 150)) $((Y0 + 20))"
CORNER="$(sx 20) $(sy 20) 8 8"
BEFORE=$(grey edit_colour_mask_start $CORNER) || exit 1
DISC="$(sx 290) $(sy 190) 20 20"
DISC_START=$(grey edit_colour_mask_start $DISC) || exit 1
local_adjustment_bright edit_colour_mask_bright

# Quick Mask: strokes, Apply, Done.
trace_mark
group_pick Mask PTq2 5
wait_trace_after "$MARK" "tools: quick mask started" 60
wait_trace "tools: bar PTq2 shown" 30
# A brush that fits inside the disc: 200 across from a fresh home, "[" a sixth smaller a press.
wait_trace "tools: quick mask size 200" 30
trace_mark
for press in 1 2 3 4 5 6 7 8; do xdotool key bracketleft || fail "xdotool"; done
wait_trace_after "$MARK" "tools: quick mask size 45" 30
disc_quick_mask_strokes
sleep 0.3
screenshot edit_colour_mask_strokes >/dev/null
trace_mark
click_traced "edit: quick mask bar quickMaskApply"
wait_trace_after "$MARK" "tools: quick mask applied 0" 60
steps=$(grep -ac "edit: history " "$T/trace")
trace_mark
click_traced "edit: quick mask bar quickMaskDone"
wait_trace_after "$MARK" "edit: colour mask 0 pixels categories 0 segments 0 strokes refined" 30
wait_trace_after "$MARK" "edit: history Quick Mask" 30
wait_corner edit_colour_mask_done below $((BEFORE + 6))
sleep 0.5
shot=$(screenshot edit_colour_mask_done) || exit 1
disc_overlap "$shot" "$SCREENSHOTS/edit_colour_mask_bright.png" || fail "the brightened part is not the disc"
[ "$(grep -ac "edit: history " "$T/trace")" -eq $((steps + 1)) ] || fail "Done left more or less than one step"

# AI Quick Mask painted out (as a fresh home starts), the disc clicked, Done: all but the disc.
trace_mark
group_pick Mask AIqm 38
wait_trace_after "$MARK" "tools: ai quick mask started segments" 60
wait_trace "tools: bar AIqm shown" 30
trace_mark
xdotool mousemove --sync "$(sx 300)" "$(sy 200)" click 1 || fail "xdotool"
wait_trace_after "$MARK" "tools: ai quick mask added segment" 30
wait_trace "edit: ai quick mask bar aiQuickMaskDone " 30
click_traced "edit: ai quick mask bar aiQuickMaskDone"
wait_trace_after "$MARK" "edit: colour mask 0 pixels categories 0 segments 1 painted out" 30
wait_trace_after "$MARK" "tools: ai quick mask installed 0" 30
wait_corner edit_colour_mask_painted_out above $((BEFORE + 25))
disc=$(grey edit_colour_mask_painted_out $DISC) || exit 1
[ $((disc - DISC_START)) -lt 8 ] && [ $((DISC_START - disc)) -lt 8 ] || fail "painted out, the disc changed ($disc, not $DISC_START)"

# Undone: the quick mask's colour mask again.
trace_mark
xdotool key ctrl+z || fail "xdotool"
wait_trace_after "$MARK" "edit: undo " 30
wait_corner edit_colour_mask_undone below $((BEFORE + 6))
sleep 0.5
shot=$(screenshot edit_colour_mask_undone) || exit 1
disc_overlap "$shot" "$SCREENSHOTS/edit_colour_mask_bright.png" || fail "undone, the brightened part is not the disc"

# Closed and started again: the colour mask comes back with the layer.
edit_closed
edit_started
wait_corner edit_colour_mask_reopened below $((BEFORE + 6))
sleep 0.5
shot=$(screenshot edit_colour_mask_reopened) || exit 1
disc_overlap "$shot" "$SCREENSHOTS/edit_colour_mask_bright.png" || fail "reopened, the brightened part is not the disc"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
