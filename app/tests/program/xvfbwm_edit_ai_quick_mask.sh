#!/bin/sh
# Under an X server with a window manager: a photo of a red disc on a blue ground opened for
# editing, a local adjustment with Exposure 1 added (the whole photo brightened); the Mask group's
# AI Quick Mask becomes current with its bar ("tools: bar AIqm shown") once the photo is segmented;
# a click on the disc picks it, the bar's Done makes it the adjustment's mask as one "AI Quick
# Mask" step, and on the screen the brightened part is the disc (its overlap with the disc at
# least 0.9 of their union), painted in as chosen in the bar's Mode. A second run, a click then
# Escape, leaves no step. A third, painted out, makes the mask all but the disc. The screens are
# kept as <build>/screenshots/edit_ai_quick_mask_{bright,picked,done,escaped,painted_out}.png.
. "$(dirname "$0")/lib.sh"
disc_in_edit
OUTSIDE="$((X0 - 150)) $((Y0 + 20))"
CORNER="$(sx 20) $(sy 20) 8 8"
BEFORE=$(grey edit_ai_quick_mask_start $CORNER) || exit 1
DISC="$(sx 290) $(sy 190) 20 20"
DISC_START=$(grey edit_ai_quick_mask_start $DISC) || exit 1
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
# Painted in: the mask is the part picked (a fresh home starts painted out).
ai_quick_mask_mode() {
  wait_trace "edit: ai quick mask bar aiQuickMaskMode " 30
  trace_mark
  click_traced "edit: ai quick mask bar aiQuickMaskMode"
  sleep 0.5
  xdotool key "$1" Return || fail "xdotool"
  wait_trace_after "$MARK" "tools: ai quick mask mode $2" 30
}
ai_quick_mask_mode Up "paint in"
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

# A third run painted out: the disc picked, and the mask is all but it (the ground brightened, the
# disc as it was at the start).
pick_ai_quick_mask
ai_quick_mask_mode Down "paint out"
trace_mark
xdotool mousemove --sync "$(sx 300)" "$(sy 200)" click 1 || fail "xdotool"
wait_trace_after "$MARK" "tools: ai quick mask added segment" 30
click_traced "edit: ai quick mask bar aiQuickMaskDone"
wait_trace_after "$MARK" "tools: ai quick mask installed 0" 30
wait_corner edit_ai_quick_mask_painted_out above $((BEFORE + 25))
disc=$(grey edit_ai_quick_mask_painted_out $DISC) || exit 1
[ $((disc - DISC_START)) -lt 8 ] && [ $((DISC_START - disc)) -lt 8 ] || fail "painted out, the disc changed ($disc, not $DISC_START)"
[ "$(grep -ac "edit: history " "$T/trace")" -eq $((steps + 1)) ] || fail "painted out, Done left more or less than one step"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
