#!/bin/sh
# Under an X server with a window manager: a mid-grey photo opened for editing, a local adjustment
# with Exposure 1 added from the Local tab; the Mask group's fifth entry, Line Mask, becomes current
# with its bar ("tools: bar P2lm shown"); four clicks on the left of the photo make a square, the
# bar's Done makes it the adjustment's mask as one "Line Mask" step: brightened inside, not on the
# right of the photo. A single point then Done leaves no step; two points then Cancel leave none.
# The feather typed into the bar is kept for the next session. The screens are kept as
# Ctrl+Z then takes the square out and gives it back to edit, a point clicked is the tool's own step,
# and the photo's redo puts the square back. With the bar's mode at Subtract a smaller square drawn
# inside it takes its inside out of the mask as one step. The screens are kept as <build>/screenshots/
# edit_line_mask_{bright,points,done,undone,given_back,redone,subtracting,subtracted,cancelled,feather_kept}.png.
. "$(dirname "$0")/lib.sh"
grey_in_edit 110
win=$EDIT_WINDOW
photo_rect
set -- $rect
X0=$1 Y0=$2 W=$3 H=$4
OUTSIDE="$((X0 - 150)) $((Y0 + 20))"  # local_adjustment_bright clicks there
MID=$((Y0 + H / 2))
# The square's corners (the left third of the photo), a box inside it and one on the far right.
L=$((X0 + W / 10)) R=$((X0 + W * 4 / 10)) T0=$((Y0 + H / 4)) B=$((Y0 + H * 3 / 4))
INSIDE="$(((L + R) / 2 - 3)) $((MID - 3)) 6 6"
FAR="$((X0 + W * 85 / 100)) $((MID - 3)) 6 6"
CORNER=$FAR
BEFORE=$(grey edit_line_mask_start $CORNER) || exit 1

sleep 0.5
local_adjustment_bright edit_line_mask_bright

group_pick Mask P2lm 15
wait_trace "tools: bar P2lm shown" 30

# Four corners clicked, the bar's Done: one step, the adjustment only inside the square.
n=0
for p in "$L $T0" "$R $T0" "$R $B" "$L $B"; do
  xdotool mousemove --sync $p click 1 || fail "xdotool"
  wait_trace "tools: line mask point $n of $((n + 1))" 30
  n=$((n + 1))
done
sleep 0.3
screenshot edit_line_mask_points >/dev/null
steps=$(grep -ac "edit: history " "$T/trace")
wait_trace "edit: line mask bar lineMaskDone " 30
click_traced "edit: line mask bar lineMaskDone"
wait_trace "tools: line mask done points 4 shapes 1 code 0" 30
wait_trace "edit: history Line Mask" 30
wait_corner edit_line_mask_done below $((BEFORE + 6))
I=$(grey edit_line_mask_done $INSIDE) || exit 1
F2=$(grey edit_line_mask_done $FAR) || exit 1
echo "inside $I, far $F2, before $BEFORE" >&2
[ "$I" -ge $((BEFORE + 20)) ] || fail "the square is not brightened ($I over $BEFORE)"
[ "$F2" -lt $((BEFORE + 6)) ] || fail "the right of the photo is brightened ($F2 over $BEFORE)"
[ "$(grep -ac "edit: history " "$T/trace")" -eq $((steps + 1)) ] || fail "Done left more or less than one step"

# Ctrl+Z takes the square out of the mask and gives it back to edit; Cancel gives it up. A point
# clicked then is a step of the tool's own: Ctrl+Z takes it away, and the photo's history is in
# front again, whose redo puts the square back in the mask (the far right unbrightened again).
trace_mark
xdotool key ctrl+z || fail "xdotool"
wait_trace_after "$MARK" "edit: undo Line Mask" 60
wait_trace_after "$MARK" "tools: line mask shape points 4" 30
sleep 0.5
screenshot edit_line_mask_given_back >/dev/null
click_traced "edit: line mask bar lineMaskCancel"
wait_trace_after "$MARK" "tools: line mask cancelled" 30
# The shape's tint gone with it: the adjustment's mask is the whole photo again, the far right
# brightened too.
wait_corner edit_line_mask_undone above $((BEFORE + 20))
xdotool mousemove --sync $((X0 + W * 6 / 10)) $((Y0 + H / 5)) click 1 || fail "xdotool"
wait_trace_after "$MARK" "tools: line mask point 0 of 1" 30
xdotool key ctrl+z || fail "xdotool"
wait_trace_after "$MARK" "tools: line mask shape points 0" 30
xdotool key ctrl+shift+z || fail "xdotool"
wait_trace_after "$MARK" "edit: redo Line Mask" 60
wait_corner edit_line_mask_redone below $((BEFORE + 6))

# The bar's mode set to Subtract: a smaller square drawn inside the first, Done, takes its inside
# out of the mask as one more step, the rest of the first square still brightened; then Add again.
SL=$((L + (R - L) / 3)) SR=$((R - (R - L) / 3)) ST=$((T0 + (B - T0) / 3)) SB=$((B - (B - T0) / 3))
RING="$((L + (R - L) / 8)) $((MID - 3)) 6 6"
steps=$(grep -ac "edit: history " "$T/trace")
trace_mark
click_traced "edit: line mask bar lineMaskMode"
sleep 0.6
xdotool key Up Return || fail "xdotool"
wait_trace_after "$MARK" "tools: line mask mode subtract" 30
n=0
for p in "$SL $ST" "$SR $ST" "$SR $SB" "$SL $SB"; do
  xdotool mousemove --sync $p click 1 || fail "xdotool"
  wait_trace_after "$MARK" "tools: line mask point $n of $((n + 1))" 30
  n=$((n + 1))
done
sleep 0.3
screenshot edit_line_mask_subtracting >/dev/null
click_traced "edit: line mask bar lineMaskDone"
wait_trace_after "$MARK" "tools: line mask done points 4 shapes 2 code 0" 30
wait_trace_after "$MARK" "edit: history Line Mask" 30
CORNER=$INSIDE
wait_corner edit_line_mask_subtracted below $((BEFORE + 6))
CORNER=$FAR
S=$(grey edit_line_mask_subtracted $RING) || exit 1
echo "subtracted: the hole $CORNER_LEVEL, the ring $S, before $BEFORE" >&2
[ "$S" -ge $((BEFORE + 20)) ] || fail "the first square around the hole is not brightened ($S over $BEFORE)"
[ "$(grep -ac "edit: history " "$T/trace")" -eq $((steps + 1)) ] || fail "the subtracting shape left more or less than one step"
trace_mark
click_traced "edit: line mask bar lineMaskMode"
sleep 0.6
xdotool key Down Return || fail "xdotool"
wait_trace_after "$MARK" "tools: line mask mode add" 30

# One point and Done: no step. Two points and Cancel: none either, the mask as it was.
steps=$(grep -ac "edit: history " "$T/trace")
xdotool mousemove --sync $((X0 + W * 6 / 10)) $((Y0 + H / 5)) click 1 || fail "xdotool"
wait_trace "tools: line mask point 0 of 1" 30
trace_mark
click_traced "edit: line mask bar lineMaskDone"
sleep 0.5
xdotool mousemove --sync $((X0 + W * 6 / 10)) $((Y0 + H / 5)) click 1 || fail "xdotool"
xdotool mousemove --sync $((X0 + W * 8 / 10)) $((Y0 + H * 4 / 5)) click 1 || fail "xdotool"
wait_trace_after "$MARK" "tools: line mask point 1 of 2" 30
click_traced "edit: line mask bar lineMaskCancel"
sleep 1
C=$(grey edit_line_mask_cancelled $FAR) || exit 1
[ "$C" -lt $((BEFORE + 6)) ] || fail "a cancelled shape changed the mask ($C over $BEFORE)"
[ "$(grep -ac "edit: history " "$T/trace")" -eq "$steps" ] || fail "a shape of one point or a cancelled one left a step"

# The feather typed into the bar outlasts the session: stored in the module's settings, and the
# bar shows it when the tool is picked in the program opened again.
click_traced "edit: line mask bar lineMaskFeatherEdit"
xdotool key ctrl+a type 35 || fail "xdotool"
xdotool key Return || fail "xdotool"
sleep 0.5
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
grep -rqs "^LineMaskToolFeather=35$" "$ZELK_HOME" || fail "the line mask's feather is not stored: $(grep -rs LineMaskToolFeather "$ZELK_HOME")"
edit_started
group_pick Mask P2lm 15
wait_trace_after "$MARK" "tools: bar P2lm shown" 30
sleep 0.5
screenshot edit_line_mask_feather_kept >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
