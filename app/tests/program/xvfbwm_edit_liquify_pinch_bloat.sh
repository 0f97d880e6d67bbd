#!/bin/sh
# Under an X server with a window manager: on the white photo with its black line at x = 600, the
# Liquify group's Bloat held still beside the line swells the photo about the pointer, so the line
# moves away from it, and the longer it is held the farther; Pinch held at the same place draws the
# line in towards the pointer. Each is one step, undone by Ctrl+Z. The bar's Show Mesh draws the
# photo's grid over it and takes it off again. The screens are kept as
# <build>/screenshots/edit_liquify_{bloat_open,bloated_click,bloated,pinched,mesh,mesh_off}.png.
. "$(dirname "$0")/lib.sh"
line_photo_fresh
line_check edit_liquify_bloat_open 400 598 602

# hold X Y SECONDS: the button held still at the photo's (X, Y), the pointer off the photo after it.
hold() {
  xdotool mousemove --sync "$(sx $1)" "$(sy $2)" mousedown 1 || fail "xdotool"
  sleep "$3"
  xdotool mouseup 1 || fail "xdotool"
  xdotool mousemove --sync $((X0 + W / 2)) $((Y0 + H + 40)) || fail "xdotool"
}
steps() { grep -ac "edit: history " "$T/trace"; }

liquify_pick 5
# A click of Bloat 40 px right of the line: the line moves a little to the left.
before=$(steps)
trace_mark
hold 640 400 0
wait_trace_after "$MARK" "edit: history Liquify Bloat Stroke" 30
[ "$(steps)" -eq $((before + 1)) ] || fail "the click made more or less than one step"
line_check edit_liquify_bloated_click 400 590 599
click=$LINE
echo "bloat click: line at $click"
xdotool key ctrl+z || fail "xdotool"
line_check edit_liquify_bloat_undone 400 598 602

# Held for a second and a half: it goes on swelling, the line pushed well past the click's place.
trace_mark
hold 640 400 1.5
wait_trace_after "$MARK" "edit: history Liquify Bloat Stroke" 30
line_check edit_liquify_bloated 400 520 588
echo "bloat held: line at $LINE (click $click)"
line_check edit_liquify_bloated 2 598 602
xdotool key ctrl+z || fail "xdotool"
line_check edit_liquify_bloat_undone 400 598 602

# Pinch held at the same place draws the line in, towards the pointer (measured a little above
# the pointer's row, where the squeezed line is still thick enough to see).
liquify_pick 4
before=$(steps)
trace_mark
hold 640 400 1.5
wait_trace_after "$MARK" "edit: history Liquify Pinch Stroke" 30
[ "$(steps)" -eq $((before + 1)) ] || fail "the pinch made more or less than one step"
line_check edit_liquify_pinched 370 606 640
echo "pinch held: line at $LINE"
line_check edit_liquify_pinched 2 598 602

# Show Mesh draws the photo's grid over it, bent by the warp; off again, or another tool, it goes.
# grid_dark SHOT: the pixels of the photo's upper half darker than the white ground, in thousands.
grid_dark() {
  /usr/bin/python3 - "$1" "$X0" "$Y0" "$W" "$H" <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert('L')
x0, y0, w, h = (int(v) for v in sys.argv[2:6])
print(sum(1 for y in range(y0 + 2, y0 + h // 2) for x in range(x0 + 2, x0 + w - 2) if shot.getpixel((x, y)) < 235) // 1000)
PY
}
plain=$(grid_dark "$(screenshot edit_liquify_mesh_off)") || fail "no count"
trace_mark
click_traced "edit: liquify bar liquifyMesh"
wait_trace_after "$MARK" "edit: liquify mesh 1" 30
sleep 1.5
meshed=$(grid_dark "$(screenshot edit_liquify_mesh)") || fail "no count"
echo "dark pixels (thousands): $plain without the mesh, $meshed with it"
[ "$meshed" -gt $((plain + 10)) ] || fail "the mesh is not drawn ($meshed, $plain without)"
trace_mark
click_traced "edit: liquify bar liquifyMesh"
wait_trace_after "$MARK" "edit: liquify mesh 0" 30
sleep 1.5
again=$(grid_dark "$(screenshot edit_liquify_mesh_off)") || fail "no count"
[ "$again" -le $((plain + 2)) ] || fail "the mesh stays drawn ($again)"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
