#!/bin/sh
# Under an X server with a window manager, from a fresh home past the greeting: a catalogued 1200x800
# photo running from red on the left to blue on the right, opened in Resize. Tiling switched on and
# set to 3 columns by 2 rows: the view draws the grid over the photo, white lines at the thirds
# across and at the half down, the photo between them; enlarged to 2400 px and shown at 100 %, the
# grid's lines stay over the enlargement. Back to the fit, tiling off and Gallery Wrap on: the view
# shows wings around the photo, red beside its left edge and blue beside its right (the edges
# mirrored), with the fold drawn white along the photo's edge. Screens in
# <build>/screenshots/resize_preview/.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/resize_preview
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
/usr/bin/convert -size 800x1200 gradient:red-blue -rotate -90 "$P0/p1.jpg" || fail "no convert"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
grid_shown
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the cell"
resize_open
wait_trace "resize: view picture " 30
grep -a "resize: view picture " "$T/trace" | tail -n 1 | grep -q " plain\$" || fail "the photo alone is not shown plain"

# view_place TEXT: once the view has traced a picture ending in TEXT and its place settles, sets
# PX PY PW PH (the picture, wings included) and QX QY QW QH (the photo's part of it).
view_place() {
  vp_deadline=$(($(now_ms) + 30000))
  until last_line "resize: view picture " | grep -q " $1\$"; do
    [ "$(now_ms)" -lt "$vp_deadline" ] || fail "the view shows $(last_line "resize: view picture "), not $1"
    kill -0 "$P" 2>/dev/null || fail "the program ended"
    sleep 0.1
  done
  settle "resize: view picture "
  set -- $(last_line "resize: view picture " | sed 's/.*resize: view picture //')
  PX=$1 PY=$2 PW=$3 PH=$4 QX=$6 QY=$7 QW=$8 QH=$9
}

# Tiles by count: 3 columns (the Width's unit "columns") and 2 rows.
trace_mark
click_traced "resize: field Tiling switch"
resize_pane_state Tiling on
wait_trace_after "$MARK" "resize: field widthComboBox " 30
trace_mark
click_traced "resize: field widthComboBox"
sleep 0.5
xdotool key End Return || fail "xdotool key"
wait_trace_after "$MARK" "resize: tiles 9 tiles" 30
trace_mark
resize_typed heightEdit 2
wait_trace_after "$MARK" "resize: tiles 6 tiles" 30
view_place "tiles 3x2"
[ "$PW" = "$QW" ] && [ "$PH" = "$QH" ] || fail "tiles alone grow the picture: $PW x $PH over $QW x $QH"
shot 01_tiles >/dev/null
/usr/bin/python3 - "$SHOTS/01_tiles.png" "$QX" "$QY" "$QW" "$QH" <<'PY' || fail "the tile grid is not drawn as asked"
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
x, y, w, h = (int(v) for v in sys.argv[2:6])
px = im.load()
white = lambda p: min(p) >= 225
def runs(points):
    found, inside = [], False
    for i, p in points:
        if white(px[p]) and not inside:
            found.append(i)
        inside = white(px[p])
    return found
def near(found, wanted, what):
    assert len(found) == len(wanted), (what, found, wanted)
    for f, want in zip(found, wanted):
        assert abs(f - want) <= 3, (what, found, wanted)
# Across the first row of tiles: the left edge, the two thirds and the right edge.
row = y + h // 4
near(runs([(i, (i, row)) for i in range(x - 3, x + w + 3)]), [x - 1, x + w / 3, x + 2 * w / 3, x + w - 2], "across")
# Down the first column: the top, the half and the bottom.
col = x + w // 6
near(runs([(j, (col, j)) for j in range(y - 3, y + h + 3)]), [y - 1, y + h / 2, y + h - 2], "down")
# Between the lines the photo: red on the left, blue on the right.
r, g, b = px[x + w // 6, y + h // 4]
assert r > b + 60, ("left tile", (r, g, b))
r, g, b = px[x + 5 * w // 6, y + 3 * h // 4]
assert b > r + 60, ("right tile", (r, g, b))
PY

# Enlarged twice and shown at 100 %: the grid stays over the enlargement the worker draws.
trace_mark
resize_typed dimensionsWidthEdit 2400
wait_trace_after "$MARK" "resize: pixels 2400 1600" 30
trace_mark
click_traced "resize: button 100 %"
wait_trace_after "$MARK" "resize: zoom 100" 30
tiles_deadline=$(($(now_ms) + 120000))
until tail -n +$((MARK + 1)) "$T/trace" | grep -aqE "resize: tiles [0-9]+ ([1-9][0-9]*) of \1 "; do
  [ "$(now_ms)" -lt "$tiles_deadline" ] || fail "the tiles in view never all came: $(last_line "resize: tiles ")"
  kill -0 "$P" 2>/dev/null || fail "the program ended"
  sleep 0.1
done
view_place "tiles 3x2"
[ "$QW" = 2400 ] || fail "the photo is not shown at 100 %: $QW"
sleep 0.3
shot 02_tiles_100 >/dev/null
/usr/bin/python3 - "$SHOTS/02_tiles_100.png" "$QX" "$QY" "$QW" "$QH" <<'PY' || fail "the grid is not over the enlargement"
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
x, y, w, h = (int(v) for v in sys.argv[2:6])
px = im.load()
row = y + h // 2 - 120  # the view shows the middle of the output
for edge in (x + w // 3, x + 2 * w // 3):
    assert any(min(px[i, row]) >= 225 for i in range(edge - 3, edge + 3)), ("no line", edge, [px[i, row] for i in range(edge - 3, edge + 3)])
    assert max(px[edge - 20, row]) >= 100 and min(px[edge - 20, row]) < 200, ("not the photo", px[edge - 20, row])
PY
resize_menu() { module_menu_pick resize "$1" "$2"; }
trace_mark
resize_menu View "Fit to Screen"
wait_trace_after "$MARK" "resize: zoom 0" 30

# Tiling off, the wrap on: wings around the photo with the fold line.
trace_mark
click_traced "resize: field Tiling switch"
resize_pane_state Tiling off
trace_mark
click_traced "resize: field Gallery Wrap switch"
resize_pane_state "Gallery Wrap" on
view_place "wrap [0-9]*"
[ "$QX" -gt "$PX" ] && [ "$PW" -gt "$QW" ] || fail "no wings: picture $PX $PW, photo $QX $QW"
shot 03_wrap >/dev/null
/usr/bin/python3 - "$SHOTS/03_wrap.png" "$PX" "$PY" "$PW" "$PH" "$QX" "$QY" "$QW" "$QH" <<'PY' || fail "the wings are not drawn as asked"
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
X, Y, W, H, x, y, w, h = (int(v) for v in sys.argv[2:10])
px = im.load()
wing = x - X
mid = y + h // 2
# The wings mirror the photo's edges: red beside the left, blue beside the right.
r, g, b = px[X + wing // 2, mid]
assert r > b + 60, ("left wing", (r, g, b))
r, g, b = px[x + w + wing // 2, mid]
assert b > r + 60, ("right wing", (r, g, b))
# The fold: a white line along the photo's left and top edges.
assert any(min(px[i, mid]) >= 225 for i in range(x - 3, x + 3)), [px[i, mid] for i in range(x - 3, x + 3)]
assert any(min(px[x + w // 2, j]) >= 225 for j in range(y - 3, y + 3)), "top fold"
# Outside the picture the grey background.
assert all(abs(c - 128) <= 6 for c in px[X - 6, mid]), ("background", px[X - 6, mid])
PY
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo ok
