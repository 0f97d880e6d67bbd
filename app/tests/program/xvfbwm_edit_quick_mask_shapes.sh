#!/bin/sh
# Under an X server with a window manager, a table of generated shapes, each on a ground of another
# colour, from a fresh home: the photo opened for editing, a local adjustment with Exposure 1 added
# (the whole photo brightened), Quick Mask with one keep stroke inside the shape and drop strokes
# across the whole photo above and below it (none beside it), Apply, Done: the brightened part is
# the shape, by the photo's colours and edges, not a band between the strokes' rows nor the brush's
# reach (its agreement with the shape, their overlap over their union, at least 0.9). Each shape
# with the brush at its size from a fresh home (200: the keep stroke's round ends reach the ground
# beside the shape, the drop strokes its top and bottom) and made smaller (45, inside). Shapes: a
# blue box on a green ground, narrower than the strokes; a red disc on a blue ground. The screens
# are kept as <build>/screenshots/edit_quick_mask_shapes_NAME_SIZE_{strokes,done}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION

# shape NAME: the shape's test in the 600 x 400 frame, as a Python expression of px and py.
shape() {
  case $1 in
    box) echo "200 <= px < 400 and 140 <= py < 260" ;;
    disc) echo "(px - 300) ** 2 + (py - 200) ** 2 <= 90 ** 2" ;;
  esac
}
# colours NAME: the shape's colour and the ground's.
colours() {
  case $1 in
    box) echo "30,60,200 40,170,60" ;;
    disc) echo "180,40,35 40,70,150" ;;
  esac
}
# agreement SHOT BRIGHT NAME: the overlap over the union of the shape NAME and the part of the photo
# on SHOT as light as on BRIGHT (the whole photo brightened); exits 1 below 0.9.
agreement() {
  /usr/bin/python3 - "$1" "$2" "$X0" "$Y0" "$W" "$H" "$(shape "$3")" <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert('RGB')
bright = Image.open(sys.argv[2]).convert('RGB')
x0, y0, w, h = (int(v) for v in sys.argv[3:7])
inside = eval("lambda px, py: " + sys.argv[7])
inter = union = 0
for y in range(y0 + 4, y0 + h - 4, 2):
    for x in range(x0 + 4, x0 + w - 4, 2):
        px, py = (x - x0) * 600.0 / w, (y - y0) * 400.0 / h
        s = inside(px, py)
        a, b = shot.getpixel((x, y)), bright.getpixel((x, y))
        lit = sum(a) >= sum(b) - 30
        inter += s and lit
        union += s or lit
agreement = inter / max(1, union)
print("%.3f" % agreement)
sys.exit(0 if agreement >= 0.9 else 1)
PY
}

for run in box:200 box:45 disc:200 disc:45; do
  name=${run%%:*} size=${run#*:}
  fresh
  mkdir -p "$T/photos" || fail "cannot make the folders"
  F="$T/photos/$name.png"
  /usr/bin/python3 - "$F" "$(shape $name)" $(colours $name) <<'PY' || fail "no photo"
import sys
from PIL import Image
inside = eval("lambda px, py: " + sys.argv[2])
fore, ground = (tuple(int(v) for v in c.split(",")) for c in sys.argv[3:5])
im = Image.new("RGB", (600, 400), ground)
px = im.load()
for y in range(400):
    for x in range(600):
        if inside(x + 0.5, y + 0.5):
            px[x, y] = fore
im.save(sys.argv[1])
PY
  edit_started
  set -- $rect
  X0=$1 Y0=$2 W=$3 H=$4
  OUTSIDE="$((X0 - 150)) $((Y0 + 20))"
  CORNER="$(sx 20) $(sy 20) 8 8"
  SHOT=edit_quick_mask_shapes_${name}_$size
  BEFORE=$(grey "${SHOT}_start" $CORNER) || exit 1
  local_adjustment_bright "${SHOT}_bright"
  group_pick Mask PTq2 5
  wait_trace_after "$MARK" "tools: quick mask started" 60
  wait_trace "tools: bar PTq2 shown" 30
  # Made smaller, a sixth a press, the strokes stay off the shape's edges.
  if [ "$size" = 45 ]; then
    trace_mark
    for press in 1 2 3 4 5 6 7 8; do xdotool key bracketleft || fail "xdotool"; done
    wait_trace_after "$MARK" "tools: quick mask size 45" 30
  fi
  wait_trace "edit: quick mask bar quickMaskKeep " 30
  click_traced "edit: quick mask bar quickMaskKeep"
  trace_mark
  disc_drag 260 200 340 200
  wait_trace_after "$MARK" "tools: quick mask stroke keep" 30
  click_traced "edit: quick mask bar quickMaskDrop"
  for row in 40 360; do
    trace_mark
    disc_drag 20 $row 580 $row
    wait_trace_after "$MARK" "tools: quick mask stroke drop" 30
  done
  sleep 0.5
  screenshot "${SHOT}_strokes" >/dev/null
  trace_mark
  click_traced "edit: quick mask bar quickMaskApply"
  wait_trace_after "$MARK" "tools: quick mask applied 0" 120
  trace_mark
  click_traced "edit: quick mask bar quickMaskDone"
  wait_trace_after "$MARK" "tools: quick mask installed 0" 60
  wait_trace_after "$MARK" "edit: history Quick Mask" 30
  wait_corner "${SHOT}_done" below $((BEFORE + 6))
  sleep 0.5
  shot=$(screenshot "${SHOT}_done") || exit 1
  result=$(agreement "$shot" "$SCREENSHOTS/${SHOT}_bright.png" $name) ||
    fail "$name, brush $size: the brightened part agrees with the shape by $result, not 0.9"
  echo "$name, brush $size: the mask agrees with the shape by $result"
  stop TERM
  [ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
  rm -rf "$T"
  trap - EXIT
done
