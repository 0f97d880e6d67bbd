#!/bin/sh
# Under an X server with a window manager: a mid-grey photo opened for editing, a local adjustment
# with Exposure 1 added from the Local tab; the Mask group's second entry, Mask Bug, becomes
# current with its bar ("tools: bar PTb2 shown"); a click on the left of the photo adds a radial
# bug there as one "Mask Bug" step: the brightening is strongest at its centre, less at its
# feathered edge and none on the right of the photo; a drag of its centre moves it as one more
# step; Invert turns it inside out and back, a step each; the bar's Delete takes it away as one step (the mask then covers the whole photo again,
# as before any bug), Ctrl+Z brings it back. The screens are kept as
# <build>/screenshots/edit_mask_bug_{bright,bug,moved,move_undone,move_redone,inverted,deleted,undone}.png.
. "$(dirname "$0")/lib.sh"
grey_in_edit 110
win=$EDIT_WINDOW
photo_rect
set -- $rect
X0=$1 Y0=$2 W=$3 H=$4
OUTSIDE="$((X0 - 150)) $((Y0 + 20))"  # local_adjustment_bright clicks there
MID=$((Y0 + H / 2))
BX=$((X0 + W / 4))
# Boxes at the bug's centre (beside its handle), in its feather and on the far right.
CENTRE="$((BX - 4)) $((MID + 14)) 8 6"
EDGE="$((BX + W * 19 / 100 - 3)) $((MID - 3)) 6 6"
FAR="$((X0 + W * 85 / 100)) $((MID - 3)) 6 6"
LEFT="$((BX - W * 19 / 100 - 3)) $((MID - 3)) 6 6"  # the feather's left side, as EDGE's mirror
CORNER=$FAR
BEFORE=$(grey edit_mask_bug_start $CORNER) || exit 1

sleep 0.5
local_adjustment_bright edit_mask_bug_bright

# The Mask Bug from the Mask group's row.
row_pick Mask PTb2 4
wait_trace "tools: bar PTb2 shown" 30

# A click on the left half: one bug there, the adjustment then acting only under it.
xdotool mousemove --sync "$BX" "$MID" click 1 || fail "xdotool"
wait_trace "tools: mask bug press 0 of 1" 30
wait_trace "edit: history Mask Bug" 30
wait_corner edit_mask_bug_bug below $((BEFORE + 6))
C=$(grey edit_mask_bug_bug $CENTRE) || exit 1
E=$(grey edit_mask_bug_bug $EDGE) || exit 1
R=$(grey edit_mask_bug_bug $FAR) || exit 1
echo "centre $C, feather $E, far $R, before $BEFORE" >&2
[ "$C" -ge $((BEFORE + 20)) ] || fail "the bug's centre is not brightened ($C over $BEFORE)"
[ "$E" -lt $((C - 4)) ] && [ "$E" -gt $((R + 2)) ] || fail "no falloff from the centre ($C, $E, $R)"
L=$(grey edit_mask_bug_bug $LEFT) || exit 1

# A drag of its centre 60 px to the right: one more step, its feather edge now brighter.
trace_mark
xdotool mousemove --sync "$BX" "$MID" mousedown 1 || fail "xdotool"
for dx in 15 30 45 60; do xdotool mousemove --sync $((BX + dx)) "$MID" || fail "xdotool"; done
xdotool mouseup 1 || fail "xdotool"
wait_trace_after "$MARK" "tools: mask bug press 0 of 1" 30
wait_trace_after "$MARK" "edit: history Mask Bug" 30
CORNER=$EDGE
wait_corner edit_mask_bug_moved above $((E + 6))
CORNER=$FAR
# The drag's frames draw only what the bug reaches again: the side it left is drawn too, as dark
# as a whole render of the moved bug (Ctrl+Z, then Ctrl+Shift+Z, renders it whole) shows it.
ML=$(grey edit_mask_bug_moved $LEFT) || exit 1
MC=$(grey edit_mask_bug_moved $CENTRE) || exit 1
echo "left of the bug $L before the drag, $ML after" >&2
[ "$ML" -lt $((L - 4)) ] || fail "the side the bug left is still brightened ($ML, before $L)"
trace_mark
xdotool key ctrl+z || fail "xdotool"
wait_trace_after "$MARK" "edit: undo " 30
CORNER=$EDGE
wait_corner edit_mask_bug_move_undone below $((E + 3))
trace_mark
xdotool key ctrl+shift+z || fail "xdotool"
wait_trace_after "$MARK" "edit: redo " 30
wait_corner edit_mask_bug_move_redone above $((E + 6))
CORNER=$FAR
for box in "$LEFT" "$CENTRE" "$EDGE"; do
  A=$(grey edit_mask_bug_moved $box) || exit 1
  B=$(grey edit_mask_bug_move_redone $box) || exit 1
  [ $((A - B)) -le 1 ] && [ $((B - A)) -le 1 ] || fail "the drag's frame ($A) is not the whole render ($B) at $box"
done

# The bar's Invert: the adjustment acts outside the bug then, one step; again, as before.
click_traced "edit: mask bug bar maskBugInvert"
wait_trace "edit: history Invert Mask Bug" 30
wait_corner edit_mask_bug_inverted above $((BEFORE + 20))
trace_mark
click_traced "edit: mask bug bar maskBugInvert"
wait_trace_after "$MARK" "edit: history Invert Mask Bug" 30
wait_corner edit_mask_bug_moved below $((BEFORE + 6))

# The bar's Delete: the bug gone, the adjustment acting nowhere; Ctrl+Z brings it back.
wait_trace "edit: mask bug bar maskBugDelete " 30
click_traced "edit: mask bug bar maskBugDelete"
wait_trace "edit: history Delete Mask Bug" 30
wait_corner edit_mask_bug_deleted above $((BEFORE + 20))
xdotool key ctrl+z || fail "xdotool"
wait_corner edit_mask_bug_undone below $((BEFORE + 6))
U=$(grey edit_mask_bug_undone $CENTRE) || exit 1
[ "$U" -ge $((BEFORE + 20)) ] || fail "the bug is not back after Ctrl+Z ($U over $BEFORE)"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
