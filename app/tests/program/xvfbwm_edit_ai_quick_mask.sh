#!/bin/sh
# Under an X server with a window manager: a photo of a red disc on a blue ground opened for
# editing, a local adjustment with Exposure 1 added (the whole photo brightened); the Mask group's
# AI Quick Mask becomes current with its bar ("tools: bar AIqm shown") once the photo is segmented;
# a click on the disc picks it, the bar's Done makes it the adjustment's mask as one "AI Quick
# Mask" step, and on the screen the brightened part is the disc (its overlap with the disc at
# least 0.9 of their union). A second run, a click then Escape, leaves no step. The screens are
# kept as <build>/screenshots/edit_ai_quick_mask_{bright,picked,done,escaped}.png.
. "$(dirname "$0")/lib.sh"
disc_in_edit
OUTSIDE="$((X0 - 150)) $((Y0 + 20))"
CORNER="$(sx 20) $(sy 20) 8 8"
BEFORE=$(grey edit_ai_quick_mask_start $CORNER) || exit 1
local_adjustment_bright edit_ai_quick_mask_bright

pick_ai_quick_mask() {
  group_pick Mask AIqm 38
  wait_trace_after "$MARK" "tools: ai quick mask started segments" 60
}

pick_ai_quick_mask
wait_trace "tools: bar AIqm shown" 30
trace_mark
xdotool mousemove --sync "$(sx 300)" "$(sy 200)" click 1 || fail "xdotool"
wait_trace_after "$MARK" "tools: ai quick mask added segment" 30
sleep 0.5
screenshot edit_ai_quick_mask_picked >/dev/null
steps=$(grep -ac "edit: history " "$T/trace")
wait_trace "edit: ai quick mask bar aiQuickMaskDone " 30
click_traced "edit: ai quick mask bar aiQuickMaskDone"
wait_trace "tools: ai quick mask installed 0" 30
wait_trace "edit: history AI Quick Mask" 30
wait_corner edit_ai_quick_mask_done below $((BEFORE + 6))
sleep 0.5
shot=$(screenshot edit_ai_quick_mask_done) || exit 1
disc_overlap "$shot" "$SCREENSHOTS/edit_ai_quick_mask_bright.png" || fail "the brightened part is not the disc"
[ "$(grep -ac "edit: history " "$T/trace")" -eq $((steps + 1)) ] || fail "Done left more or less than one step"

# A second run: a click on the ground, then Escape: nothing installed, no step.
steps=$(grep -ac "edit: history " "$T/trace")
pick_ai_quick_mask
trace_mark
xdotool mousemove --sync "$(sx 60)" "$(sy 60)" click 1 || fail "xdotool"
wait_trace_after "$MARK" "tools: ai quick mask added segment" 30
xdotool key Escape || fail "xdotool"
wait_trace_after "$MARK" "tools: ai quick mask given up" 30
sleep 1
screenshot edit_ai_quick_mask_escaped >/dev/null
[ "$(grep -ac "edit: history " "$T/trace")" -eq "$steps" ] || fail "Escape left a step"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
