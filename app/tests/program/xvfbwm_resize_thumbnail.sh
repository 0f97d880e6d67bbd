#!/bin/sh
# Under an X server with a window manager, from a fresh home past the greeting, the program run
# unprivileged: two catalogued 1200x800 photos of one colour each, the first opened in Resize
# from the grid, its Gallery Wrap switched on and Apply clicked. Back in the browse, the first
# photo's cell shows it wrapped (the photo with its wings, nearer a square than the 3:2 photo
# beside it, its fold drawn), the second as it was; a restart shows the same. Then the wrap off and
# Tiling on with tiles 1 in wide, applied: the cell shows the tile grid across the 3:2 photo. Screens in
# <build>/screenshots/resize_thumbnail/.
. "$(dirname "$0")/lib.sh"
catalogued_photos resize_thumbnail 2 1200x800
program_unprivileged

# cell_shape NAME SHOT: "W H LINES" of the picture in the grid cell of NAME (pI.jpg) on the screen
# SHOT: the box of the pixels of the photo's own colour (coloured_photos), and how many pixels of
# its middle row are far from that colour (the wrap's fold, the tiles' grid).
cell_shape() {
  /usr/bin/python3 - "$2" "$T/trace" "$1" <<'PY'
import re
import sys
from PIL import Image
screen = Image.open(sys.argv[1]).convert("RGB")
name = sys.argv[3]
cell = re.compile(r" browse: cell [0-9]+ -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ ")
line = [l for l in open(sys.argv[2], errors="replace") if cell.search(l) and l.rstrip().endswith("/" + name)][-1]
f = line.split()
i = f.index("cell")
x, y, w, h = (int(v) for v in f[i + 2:i + 6])
n = int(name[1:].split(".")[0])
colour = (n * 37 % 256, n * 91 % 256, n * 53 % 256)
px = screen.load()
far = lambda a, b, d: max(abs(p - q) for p, q in zip(a, b)) > d
xs, ys = [], []
for yy in range(y, y + h):
    for xx in range(x, x + w):
        if not far(px[xx, yy], colour, 24):
            xs.append(xx)
            ys.append(yy)
if not xs:
    print("0 0 0")
    sys.exit()
left, right, top, bottom = min(xs), max(xs), min(ys), max(ys)
middle = (top + bottom) // 2
lines = sum(1 for xx in range(left, right + 1) if far(px[xx, middle], colour, 12))
print(right - left + 1, bottom - top + 1, lines)
PY
}
# wait_cells SHOT CHECK: screenshots until CHECK (a python expression over w1 h1 l1, the first
# photo's cell, and w2 h2 l2, the second's) holds; fails with the shapes after 60 s.
wait_cells() {
  wc_deadline=$(($(now_ms) + 60000))
  while :; do
    screen_png "$SHOTS/$1.png" || fail "no screenshot"
    s1=$(cell_shape p1.jpg "$SHOTS/$1.png") || fail "cannot read the cells"
    s2=$(cell_shape p2.jpg "$SHOTS/$1.png") || fail "cannot read the cells"
    /usr/bin/python3 -c "import sys
w1, h1, l1, w2, h2, l2 = (int(v) for v in sys.argv[1:7])
sys.exit(0 if $2 else 1)" $s1 $s2 && return 0
    [ "$(now_ms)" -lt "$wc_deadline" ] || fail "$1: the cells are p1 $s1, p2 $s2"
    kill -0 "$P" 2>/dev/null || fail "the program ended"
    sleep 0.3
  done
}
PLAIN='h1 > 0 and h2 > 0 and abs(w1 / h1 - 1.5) < 0.08 and abs(w2 / h2 - 1.5) < 0.08 and l1 == 0'

grid_shown
wait_cells 01_before "$PLAIN"
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the cell"
resize_open
trace_mark
click_traced "resize: field Gallery Wrap switch"
resize_pane_state "Gallery Wrap" on
trace_mark
click_traced "resize: button Apply"
wait_trace_after "$MARK" "resize: saved " 30
wait_trace_after "$MARK" "browse: cell renewed 0 " 60
WRAPPED='h1 > 0 and w1 / h1 < 1.4 and abs(w2 / h2 - 1.5) < 0.08 and l1 >= 2 and l2 == 0'
wait_cells 02_wrapped "$WRAPPED"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# Kept: a new run's grid shows the photo wrapped from the start.
grid_shown
wait_cells 03_restarted "$WRAPPED"
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the cell"
resize_open
trace_mark
click_traced "resize: field Gallery Wrap switch"
resize_pane_state "Gallery Wrap" off
trace_mark
click_traced "resize: field Tiling switch"
resize_pane_state Tiling on
trace_mark
resize_typed widthEdit 1
wait_trace_after "$MARK" "resize: tiles " 30
trace_mark
click_traced "resize: button Apply"
wait_trace_after "$MARK" "resize: saved " 30
wait_trace_after "$MARK" "browse: cell renewed 0 " 60
wait_cells 04_tiled 'h1 > 0 and abs(w1 / h1 - 1.5) < 0.08 and l1 >= 2 and l2 == 0'
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
