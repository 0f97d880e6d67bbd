#!/bin/sh
# Under an X server with a window manager: a grey gradient with a dark 12-pixel spot opens in the
# edit module; with the Healing Brush a click heals the spot and a second click paints another heal
# beside it, the one selected (the first heal's source not drawn). Ctrl+Z takes the second stroke
# back: the first heal, the newest left, is selected (its source drawn with the pointer away from
# it), and the bar's Delete takes it out as one step (the spot shows again). The screens are kept
# as <build>/screenshots/heal_undo_{open,two,undone,deleted}.png.
. "$(dirname "$0")/lib.sh"
healing_brush_on_spot heal_undo_open 40
set -- $rect
W=$3

# ring_at SHOT X Y: the spread of greys 20 pixels right of X Y (a heal's circle there: its dark and
# light pens; without it the gradient's few levels).
ring_at() {
  /usr/bin/python3 -c '
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
x, y = int(sys.argv[2]) + 20, int(sys.argv[3])
greys = [sum(shot.getpixel((px, py))) // 3 for px in range(x - 3, x + 4) for py in range(y - 3, y + 4)]
print(max(greys) - min(greys))' "$1" "$2" "$3"
}

heal_click "$SX" "$SY" 1
until_spot heal_undo_healed near
HX=$SRC_X HY=$SRC_Y
heal_click $((SX + W / 4)) "$SY" 2
# The pointer away from every heal: none drawn whole for being under it.
AX=$((SX + W / 8)) AY=$((SY + W / 4))
trace_mark
xdotool mousemove --sync "$AX" "$AY" || fail "xdotool"
sleep 1
two=$(screenshot heal_undo_two) || exit 1
# The second heal selected: the first's source not drawn (unless the second's source lies there).
if [ $((SRC_X - HX)) -gt 60 ] || [ $((HX - SRC_X)) -gt 60 ] || [ $((SRC_Y - HY)) -gt 60 ] || [ $((HY - SRC_Y)) -gt 60 ]; then
  [ "$(ring_at "$two" "$HX" "$HY")" -lt 10 ] || fail "the first heal's source ($HX $HY) is drawn with the second selected"
fi

# Ctrl+Z: the second stroke undone, the first heal selected: its source drawn.
trace_mark
xdotool key ctrl+z || fail "xdotool"
wait_trace_after "$MARK" "edit: undo Heal Stroke" 30
ud_deadline=$(($(now_ms) + 30000))
while :; do
  undone=$(screenshot heal_undo_undone) || exit 1
  RING=$(ring_at "$undone" "$HX" "$HY")
  [ "$RING" -gt 30 ] && break
  [ "$(now_ms)" -lt "$ud_deadline" ] || fail "no heal selected after the undo (the first heal's source $HX $HY: $RING)"
  sleep 0.2
done
echo "first heal's source drawn: $RING"
until_spot heal_undo_undone near

# The bar's Delete takes it out: one step, the spot back.
trace_mark
click_traced "edit: brush bar mDeleteButton"
wait_trace_after "$MARK" "edit: heal deleted pushed" 30
wait_trace_after "$MARK" "edit: history Delete Healing Stroke" 30
until_spot heal_undo_deleted dark
echo "deleted: $LEVEL"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
