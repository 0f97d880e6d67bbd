#!/bin/sh
# Under an X server with a window manager: a photo of a red disc on a blue ground opened for
# editing, a local adjustment with Exposure 1 added (the whole photo brightened); the Mask
# group's Quick Mask becomes current with its bar ("tools: bar PTq2 shown") and its panel; one
# keep stroke inside the disc and one drop stroke outside it, Apply (the graph cut behind
# "Building AI Mask"), Done: one "Quick Mask" step (the strokes' own undo and redo meanwhile leave the
# module's history alone), and on the screen the brightened part is the
# disc (its overlap with the disc at least 0.9 of their union). A second run given up with
# Escape leaves no step. The screens are kept as <build>/screenshots/edit_quick_mask_strokes_
# {bright,strokes,applied,done,escaped}.png.
. "$(dirname "$0")/lib.sh"
disc_in_edit
OUTSIDE="$((X0 - 150)) $((Y0 + 20))"
CORNER="$(sx 20) $(sy 20) 8 8"
BEFORE=$(grey edit_quick_mask_strokes_start $CORNER) || exit 1
local_adjustment_bright edit_quick_mask_strokes_bright

pick_quick_mask() {
  group_pick Mask PTq2 5
  wait_trace_after "$MARK" "tools: quick mask started" 60
}
drag() {
  xdotool mousemove --sync "$(sx $1)" "$(sy $2)" mousedown 1 || fail "xdotool"
  shift 2
  while [ $# -ge 2 ]; do
    xdotool mousemove --sync "$(sx $1)" "$(sy $2)" || fail "xdotool"
    shift 2
  done
  xdotool mouseup 1 || fail "xdotool"
}

pick_quick_mask
wait_trace "tools: bar PTq2 shown" 30
# A keep stroke across the disc's middle, drop strokes along the ground above and right of it.
wait_trace "edit: quick mask bar quickMaskKeep " 30
click_traced "edit: quick mask bar quickMaskKeep"
drag 260 200 340 200
wait_trace "tools: quick mask stroke keep" 30
click_traced "edit: quick mask bar quickMaskDrop"
# Straight strokes: a loaded machine may hand the program only a drag's ends.
trace_mark
drag 60 50 540 50
wait_trace_after "$MARK" "tools: quick mask stroke drop" 30
trace_mark
drag 565 60 565 340
wait_trace_after "$MARK" "tools: quick mask stroke drop" 30
# The strokes are steps of the tool's own history: Ctrl+Z takes the drop stroke back, Ctrl+Shift+Z
# brings it again, and the module's history stays as it was.
steps=$(grep -ac "edit: history " "$T/trace")
trace_mark
xdotool key ctrl+z || fail "xdotool"
wait_trace_after "$MARK" "tools: quick mask restored" 30
trace_mark
xdotool key ctrl+shift+z || fail "xdotool"
wait_trace_after "$MARK" "tools: quick mask restored" 30
[ "$(grep -ac "edit: history " "$T/trace")" -eq "$steps" ] || fail "the strokes' undo reached the module's history"
screenshot edit_quick_mask_strokes_strokes >/dev/null
trace_mark
click_traced "edit: quick mask bar quickMaskApply"
wait_trace_after "$MARK" "edit: progress Building AI Mask" 30
wait_trace_after "$MARK" "tools: quick mask applied 0" 60
sleep 0.5
screenshot edit_quick_mask_strokes_applied >/dev/null
steps=$(grep -ac "edit: history " "$T/trace")
click_traced "edit: quick mask bar quickMaskDone"
wait_trace "tools: quick mask installed 0" 30
wait_trace "edit: history Quick Mask" 30
wait_corner edit_quick_mask_strokes_done below $((BEFORE + 6))
sleep 0.5
shot=$(screenshot edit_quick_mask_strokes_done) || exit 1
disc_overlap "$shot" "$SCREENSHOTS/edit_quick_mask_strokes_bright.png" || fail "the brightened part is not the disc"
[ "$(grep -ac "edit: history " "$T/trace")" -eq $((steps + 1)) ] || fail "Done left more or less than one step"

# A second run: a stroke, then Escape: nothing installed, no step.
steps=$(grep -ac "edit: history " "$T/trace")
pick_quick_mask
drag 100 300 150 320
wait_trace "tools: quick mask stroke keep" 30
trace_mark
xdotool key Escape || fail "xdotool"
wait_trace_after "$MARK" "tools: quick mask given up" 30
sleep 1
screenshot edit_quick_mask_strokes_escaped >/dev/null
[ "$(grep -ac "edit: history " "$T/trace")" -eq "$steps" ] || fail "Escape left a step"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
