#!/bin/sh
# Under an X server with a window manager: a grey gradient with a dark 12-pixel spot opens in the
# edit module; with the Healing Brush a click heals the spot and a second click paints another heal
# beside it, which is the one selected. A press on the first heal's destination (shown as a thin
# circle) selects it and drags it off the spot: one "Healing Stroke Change" step, the spot shows
# again and the second heal stays; Ctrl+Z heals the spot again. Before it, the pointer over the
# first heal's destination draws that heal whole (its source's dashed circle too). Delete takes the selected heal out
# as one step (undone, it is back), and so does the bar's Delete; Escape leaves none selected; the
# bar's Done gives the pan and zoom tool. Shift+O turns the bar's overlay to the selected heal
# only (the first heal's circle not drawn) and back. The screens are kept as
# <build>/screenshots/heal_any_{open,two,selected_only,all,hover,moved,back,deleted,restored,none}.png.
. "$(dirname "$0")/lib.sh"
healing_brush_on_spot heal_any_open 40
set -- $rect
W=$3

heal_click "$SX" "$SY" 1
until_spot heal_any_healed near
# The first heal's source on the screen.
HX=$SRC_X HY=$SRC_Y
OX=$((SX + W / 4))
heal_click "$OX" "$SY" 2
sleep 1
two=$(screenshot heal_any_two) || exit 1

# ring_at SHOT [X Y]: the spread of greys on the right of the first heal's circle (20 pixels from
# its middle, or from X Y): its outline's dark and light pens there, or the gradient's few levels
# without it.
ring_at() {
  /usr/bin/python3 -c '
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
x, y = int(sys.argv[2]) + 20, int(sys.argv[3])
greys = [sum(shot.getpixel((px, py))) // 3 for px in range(x - 3, x + 4) for py in range(y - 3, y + 4)]
print(max(greys) - min(greys))' "$1" "${2:-$SX}" "${3:-$SY}"
}
[ "$(ring_at "$two")" -gt 30 ] || fail "the first heal's circle is not shown"
# Shift+O: the bar's overlay shows the selected heal only (the first heal's circle gone); again:
# every heal.
trace_mark
xdotool key shift+o || fail "xdotool"
wait_trace_after "$MARK" "edit: heal overlay selected only 1" 30
sleep 0.5
only=$(screenshot heal_any_selected_only) || exit 1
[ "$(ring_at "$only")" -lt 10 ] || fail "the first heal's circle is still shown with the overlay on the selected heal"
trace_mark
xdotool key shift+o || fail "xdotool"
wait_trace_after "$MARK" "edit: heal overlay selected only 0" 30
sleep 0.5
[ "$(ring_at "$(screenshot heal_any_all)")" -gt 30 ] || fail "the first heal's circle is not shown again"

# The pointer over the first heal's destination, nothing pressed: that heal is drawn whole, its
# source's dashed circle too (20 pixels from its middle), the brush hidden; off it, none.
trace_mark
xdotool mousemove --sync $((SX + 3)) "$SY" || fail "xdotool"
wait_trace_after "$MARK" "edit: heal hover 0 destination" 30
sleep 0.5
hover=$(screenshot heal_any_hover) || exit 1
[ "$(ring_at "$hover" "$HX" "$HY")" -gt 30 ] || fail "the hovered heal's source ($HX $HY) is not drawn"
trace_mark
xdotool mousemove --sync $((SX + W / 8)) $((SY + W / 4)) || fail "xdotool"
wait_trace_after "$MARK" "edit: heal hover none" 30

# The first heal's destination dragged down and to the left, off the spot (the line to its source
# passing beside the spot).
TX=$((SX - W / 6)) TY=$((SY + W / 8))
trace_mark
xdotool mousemove --sync "$SX" "$SY" mousedown 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: heal drag destination" 30
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --sync $((SX + (TX - SX) * step / 8)) $((SY + (TY - SY) * step / 8)) || fail "xdotool"
  sleep 0.05
done
xdotool mouseup 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: heal moved " 30
wait_trace_after "$MARK" "edit: history Healing Stroke Change" 30
last_line "edit: heal moved " | grep -q "pushed" || fail "the move made no step"
[ "$(grep -ac "edit: history Heal Stroke" "$T/trace")" -eq 2 ] || fail "the drag painted a stroke"
until_spot heal_any_moved dark
echo "moved off the spot: $LEVEL"
# The second heal stays where it was painted: its place as healed as before.
BESIDE=$(grey heal_any_moved $((OX - 1)) $((SY - 1)) 3 3) || exit 1
AROUND=$(grey heal_any_moved $((OX - 1)) $((SY - W / 8)) 3 3) || exit 1
[ $((BESIDE - AROUND)) -le 8 ] && [ $((AROUND - BESIDE)) -le 8 ] || fail "the second heal's place changed ($BESIDE beside $AROUND)"

trace_mark
xdotool key ctrl+z || fail "xdotool"
wait_trace_after "$MARK" "edit: undo Healing Stroke Change" 30
until_spot heal_any_back near
echo "back: $LEVEL"

# Delete takes the selected heal, the first, out as one step: the spot shows; undone, healed again.
trace_mark
xdotool key Delete || fail "xdotool"
wait_trace_after "$MARK" "edit: heal deleted pushed" 30
wait_trace_after "$MARK" "edit: history Delete Healing Stroke" 30
until_spot heal_any_deleted dark
echo "deleted: $LEVEL"
trace_mark
xdotool key ctrl+z || fail "xdotool"
wait_trace_after "$MARK" "edit: undo Delete Healing Stroke" 30
until_spot heal_any_restored near
# The bar's Delete takes the heal selected now, the second, out too; undone, back.
trace_mark
click_traced "edit: brush bar mDeleteButton"
wait_trace_after "$MARK" "edit: heal deleted pushed" 30
[ "$(grep -ac "edit: history Delete Healing Stroke" "$T/trace")" -eq 2 ] || fail "Delete made not one more step"
trace_mark
xdotool key ctrl+z || fail "xdotool"
wait_trace_after "$MARK" "edit: undo Delete Healing Stroke" 30
# Escape selects none: no handles drawn, the heals stay.
xdotool key Escape || fail "xdotool"
sleep 1
screenshot heal_any_none >/dev/null || exit 1
# Done: the pan and zoom tool.
trace_mark
click_traced "edit: brush bar mDoneButton"
wait_trace_after "$MARK" "edit: tool current 9" 30
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
