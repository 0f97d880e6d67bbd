#!/bin/sh
# Under an X server with a window manager, the mask tools from a fresh home: a photo of a red disc
# on a blue ground opened for editing, a local adjustment with Exposure 1 added (the whole photo
# brightened); Line Mask, Mask Bug, AI Quick Mask and Quick Mask each become current from the Mask
# group (their entries enabled) with their own bar ("tools: bar CODE shown"), none of them leaving
# a step. Quick Mask: one keep stroke inside the disc and one drop stroke outside it, Apply (the
# graph cut behind "Building AI Mask"), Done: one "Quick Mask" step (the strokes' own undo and redo
# meanwhile leave the module's history alone), and on the screen the brightened part is the disc
# (its overlap with the disc at least 0.9 of their union). A second run given up with Escape
# leaves no step. Then, the quick mask undone, Mask Bug adds a radial bug on the ground left of
# the disc: the brightening is strongest at its centre, less in its feather and none far right.
# The quick mask's brush is its own: "[" makes it smaller and "/" turns keep into drop and back.
# The quick mask bar's "Pressure Adjusts Size" is off from a fresh home, on once clicked and still
# on after a restart; its overlay opacity tints the strokes at once (0: none); its refine-edge and
# panel switches reach the tool; Done hands the mask to the refine brush (its bar shown).
# The screens are kept as <build>/screenshots/edit_mask_tools_
# {bright,pen,keys,strokes,overlay_off,overlay_on,panel_off,applied,done,escaped,bug,reopened}.png.
. "$(dirname "$0")/lib.sh"
disc_in_edit
OUTSIDE="$((X0 - 150)) $((Y0 + 20))"
CORNER="$(sx 20) $(sy 20) 8 8"
BEFORE=$(grey edit_mask_tools_start $CORNER) || exit 1
# Where the mask bug goes at the end, on the ground left of the disc: boxes beside its handle, in
# its feather on the left and on the far right.
BX=$(sx 150) MID=$(sy 200)
CENTRE="$((BX - 4)) $((MID + 14)) 8 6"
LEFT="$((BX - W * 19 / 100 - 3)) $((MID - 3)) 6 6"
FAR="$(sx 540) $((MID - 3)) 6 6"
FAR_BEFORE=$(grey edit_mask_tools_start $FAR) || exit 1
local_adjustment_bright edit_mask_tools_bright

# Each tool of the Mask group becomes current with its own bar, and leaves no step behind.
steps=$(grep -ac "edit: history " "$T/trace")
group_pick Mask P2lm 15
wait_trace "tools: bar P2lm shown" 30
group_pick Mask PTb2 4
wait_trace "tools: bar PTb2 shown" 30
trace_mark
group_pick Mask AIqm 38
wait_trace_after "$MARK" "tools: ai quick mask started segments" 60
wait_trace "tools: bar AIqm shown" 30
trace_mark
xdotool key Escape || fail "xdotool"
wait_trace_after "$MARK" "tools: ai quick mask given up" 30
[ "$(grep -ac "edit: history " "$T/trace")" -eq "$steps" ] || fail "picking the mask tools left a step"

pick_quick_mask() {
  group_pick Mask PTq2 5
  wait_trace_after "$MARK" "tools: quick mask started" 60
}

pick_quick_mask
wait_trace "tools: bar PTq2 shown" 30
# The pen switch beside the size: off from a fresh home, on once clicked (the mouse's strokes
# below keep the one size).
wait_trace "edit: quick mask bar pressure size off" 30
wait_trace "edit: quick mask bar quickMaskWacomSize " 30
trace_mark
click_traced "edit: quick mask bar quickMaskWacomSize"
wait_trace_after "$MARK" "edit: quick mask bar pressure size on" 30
sleep 0.3
shot=$(screenshot edit_mask_tools_pen) || exit 1
# Where a drop stroke goes below, the ground before any stroke.
DROPBOX="$(sx 300) $(sy 50) 8 8"
GROUND=$(box_colour "$shot" $DROPBOX) || fail "cannot sample the ground"
# The quick mask's own brush: 200 across from a fresh home, "[" makes it a sixth smaller a press
# (to 45 after eight), "/" turns keep strokes into drop strokes and back; the bar shows each.
wait_trace "tools: quick mask size 200" 30
trace_mark
for press in 1 2 3 4 5 6 7 8; do xdotool key bracketleft || fail "xdotool"; done
wait_trace_after "$MARK" "tools: quick mask size 45" 30
trace_mark
xdotool key slash || fail "xdotool"
wait_trace_after "$MARK" "tools: quick mask mode drop" 30
sleep 0.3
screenshot edit_mask_tools_keys >/dev/null
trace_mark
xdotool key slash || fail "xdotool"
wait_trace_after "$MARK" "tools: quick mask mode keep" 30
# A keep stroke across the disc's middle, drop strokes along the ground above and right of it.
disc_quick_mask_strokes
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
shot=$(screenshot edit_mask_tools_strokes) || exit 1
# The bar's overlay opacity tints the strokes at once: typed 0, the drop stroke shows the ground
# as it was before the strokes; typed 50 again, the red tint comes back.
TINTED=$(box_colour "$shot" $DROPBOX) || fail "cannot sample the drop stroke"
quick_bar_value() {
  wait_trace "edit: quick mask bar quickMaskOpacityEdit " 30
  trace_mark
  click_traced "edit: quick mask bar quickMaskOpacityEdit"
  xdotool key ctrl+a || fail "xdotool key"
  xdotool type --delay 40 "$1" || fail "xdotool type"
  xdotool key Return || fail "xdotool key"
  wait_trace_after "$MARK" "tools: quick mask overlay opacity $1" 30
}
quick_bar_value 0
wait_box_colour edit_mask_tools_overlay_off $DROPBOX $GROUND 12
quick_bar_value 50
wait_box_colour edit_mask_tools_overlay_on $DROPBOX $TINTED 12
# The refine-edge and panel switches reach the tool (each turned off and on again); the panel
# goes from the screen while its switch is off.
for name in quickMaskRefineEdge quickMaskShowHUD; do
  case $name in quickMaskRefineEdge) what="refine edge" ;; *) what=panel ;; esac
  wait_trace "edit: quick mask bar $name " 30
  trace_mark
  click_traced "edit: quick mask bar $name"
  wait_trace_after "$MARK" "tools: quick mask $what off" 30
  [ $name = quickMaskShowHUD ] && { sleep 0.3; screenshot edit_mask_tools_panel_off >/dev/null; }
  trace_mark
  click_traced "edit: quick mask bar $name"
  wait_trace_after "$MARK" "tools: quick mask $what on" 30
done
trace_mark
click_traced "edit: quick mask bar quickMaskApply"
wait_trace_after "$MARK" "edit: progress Building AI Mask" 30
wait_trace_after "$MARK" "tools: quick mask applied 0" 60
sleep 0.5
screenshot edit_mask_tools_applied >/dev/null
steps=$(grep -ac "edit: history " "$T/trace")
trace_mark
click_traced "edit: quick mask bar quickMaskDone"
wait_trace "tools: quick mask installed 0" 30
wait_trace "edit: history Quick Mask" 30
# Done hands the mask to the refine brush.
wait_trace_after "$MARK" "tools: bar P2rf shown" 30
wait_corner edit_mask_tools_done below $((BEFORE + 6))
sleep 0.5
shot=$(screenshot edit_mask_tools_done) || exit 1
disc_overlap "$shot" "$SCREENSHOTS/edit_mask_tools_bright.png" || fail "the brightened part is not the disc"
[ "$(grep -ac "edit: history " "$T/trace")" -eq $((steps + 1)) ] || fail "Done left more or less than one step"

# A second run: a stroke, then Escape: nothing installed, no step.
steps=$(grep -ac "edit: history " "$T/trace")
pick_quick_mask
disc_drag 100 300 150 320
wait_trace "tools: quick mask stroke keep" 30
trace_mark
xdotool key Escape || fail "xdotool"
wait_trace_after "$MARK" "tools: quick mask given up" 30
sleep 1
screenshot edit_mask_tools_escaped >/dev/null
[ "$(grep -ac "edit: history " "$T/trace")" -eq "$steps" ] || fail "Escape left a step"

# The quick mask undone (the whole photo brightened again), Mask Bug adds a radial bug on the
# ground left of the disc with a click: brightened most at its centre, less in its feather on the
# left, not at all on the far right (all three boxes on the blue ground).
trace_mark
xdotool key ctrl+z || fail "xdotool"
wait_trace_after "$MARK" "edit: undo " 30
wait_corner edit_mask_tools_undone above $((BEFORE + 20))
group_pick Mask PTb2 4
wait_trace "tools: bar PTb2 shown" 30
steps=$(grep -ac "edit: history " "$T/trace")
trace_mark
xdotool mousemove --sync "$BX" "$MID" click 1 || fail "xdotool"
wait_trace_after "$MARK" "tools: mask bug press 0 of 1" 30
wait_trace_after "$MARK" "edit: history Mask Bug" 30
CORNER=$FAR
wait_corner edit_mask_tools_bug below $((FAR_BEFORE + 6))
C=$(grey edit_mask_tools_bug $CENTRE) || exit 1
E=$(grey edit_mask_tools_bug $LEFT) || exit 1
R=$(grey edit_mask_tools_bug $FAR) || exit 1
echo "bug: centre $C, feather $E, far $R, far before $FAR_BEFORE" >&2
[ "$C" -ge $((R + 15)) ] || fail "the bug's centre is not brightened ($C, far $R)"
[ "$E" -lt $((C - 4)) ] && [ "$E" -gt $((R + 2)) ] || fail "no falloff from the bug's centre ($C, $E, $R)"
[ "$(grep -ac "edit: history " "$T/trace")" -eq $((steps + 1)) ] || fail "the bug left more or less than one step"

# Closed and started again: the quick mask's pen switch is as it was left.
edit_closed
edit_started
trace_mark
group_pick Mask PTq2 5
wait_trace_after "$MARK" "tools: bar PTq2 shown" 30
wait_trace_after "$MARK" "edit: quick mask bar pressure size on" 30
sleep 0.3
screenshot edit_mask_tools_reopened >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
