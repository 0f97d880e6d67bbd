#!/bin/sh
# Under an X server with a window manager, from a fresh home past the greeting, the program without
# root's right to pass permissions: a catalogued 1200x800 photo, red on its left half and blue on
# its right, opened in Resize. Photo > Rotate 90° Clockwise (its traced entry) turns the photo shown
# with its settings: the output is 800 x 1200 and the view shows red above blue; Edit > Undo puts it
# back (red left of blue, 1200 x 800) in one step and Edit > Redo turns it again; Ctrl+[ (Rotate 90°
# Counter Clockwise) turns it back and Ctrl+] once more. Apply keeps the turn: the photo rendered
# from its stored settings by another process is 800 x 1200 with red on top. Screens in
# <build>/screenshots/resize_rotate/.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/resize_rotate
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
/usr/bin/convert -size 600x800 xc:red -size 600x800 xc:blue +append "$P0/p1.jpg" || fail "no convert"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
QR=$(dirname "$VINTREL")/../tools/qvresize/qvresize
[ -x "$QR" ] || fail "no $QR (build qvresize)"
program_unprivileged
grid_shown
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the cell"
resize_open
wait_trace "resize: menu title Photo " 30

# arranged SHOT above|beside: the screen kept as SHOT; the red and the blue of the view (the band
# above the filmstrip) stand one above the other, or side by side, red first.
arranged() {
  ar_shot=$(shot "$1")
  /usr/bin/python3 - "$ar_shot" "$2" "$T/arranged" <<'PY' || fail "the view in $1 is not $2: $(cat "$T/arranged")"
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
w, h = im.size
px = im.load()
boxes = {}
for name, want in (("red", (255, 0, 0)), ("blue", (0, 0, 255))):
    xs, ys = [], []
    for y in range(0, h - 160, 2):
        for x in range(0, w, 2):
            if all(abs(a - b) <= 40 for a, b in zip(px[x, y], want)):
                xs.append(x); ys.append(y)
    boxes[name] = (min(xs), min(ys), max(xs), max(ys)) if len(xs) > 2000 else None
r, b = boxes["red"], boxes["blue"]
open(sys.argv[3], "w").write(str(boxes))
assert r and b, boxes
if sys.argv[2] == "above":
    assert r[3] <= b[1] + 4 and abs(r[0] - b[0]) <= 6 and abs(r[2] - b[2]) <= 6, boxes
    assert (b[3] - r[1]) > (r[2] - r[0]), boxes  # a portrait
else:
    assert r[2] <= b[0] + 4 and abs(r[1] - b[1]) <= 6 and abs(r[3] - b[3]) <= 6, boxes
    assert (b[2] - r[0]) > (r[3] - r[1]), boxes  # a landscape
PY
}
resize_menu() { module_menu_pick resize "$1" "$2"; }
sleep 0.5
arranged 01_opened beside

trace_mark
resize_menu Photo "Rotate 90° Clockwise"
wait_trace_after "$MARK" "resize: turned 1" 30
wait_trace_after "$MARK" "resize: pixels 800 1200" 30
sleep 0.5
arranged 02_turned above

trace_mark
resize_menu Edit Undo
wait_trace_after "$MARK" "resize: turned 0" 30
wait_trace_after "$MARK" "resize: pixels 1200 800" 30
sleep 0.5
arranged 03_undone beside
trace_mark
resize_menu Edit Redo
wait_trace_after "$MARK" "resize: turned 1" 30

# The shortcuts.
trace_mark
xdotool key ctrl+bracketleft || fail "xdotool key"
wait_trace_after "$MARK" "resize: turned 0" 30
trace_mark
xdotool key ctrl+bracketright || fail "xdotool key"
wait_trace_after "$MARK" "resize: turned 1" 30
wait_trace_after "$MARK" "resize: pixels 800 1200" 30

trace_mark
click_traced "resize: button Apply"
wait_trace_after "$MARK" "resize: saved " 30
stop

"$QR" render --stored "$P0/p1.jpg" "$T/out.jpg" >"$T/render" 2>&1 || fail "qvresize render --stored: $(cat "$T/render")"
/usr/bin/python3 - "$T/out.jpg" <<'PY' || fail "the stored settings render $(cat "$T/render")"
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
assert im.size == (800, 1200), im.size
top, bottom = im.getpixel((400, 200)), im.getpixel((400, 1000))
assert top[0] > 200 and top[2] < 60, top
assert bottom[2] > 200 and bottom[0] < 60, bottom
PY
echo "resize rotate: $(cat "$T/render")"
