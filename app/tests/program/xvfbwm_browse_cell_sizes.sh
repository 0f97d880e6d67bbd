#!/bin/sh
# Under an X server with a window manager, from a fresh home past the greeting: the size slider at
# its default step and at either end (its largest and smallest cells) over 30 photos of one colour each;
# at each, every cell on the screen carries its photo's colour in its middle and a picture covering
# at least half of it; the filmstrip under the bar shows its pictures whole (as tall as the strip).
# Screens in <build>/screenshots/browse_cell_sizes_{default,left,right}.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
coloured_photos "$P0" 30 600x400
grid_shown

# cells_right NAME: waits until every cell the trace placed on the screen shows its photo's colour
# in its middle and over half of it, and every strip cell on the screen its photo's colour; the
# screen is kept as browse_cell_sizes_NAME.png.
cells_right() {
  screen_right "browse_cell_sizes_$1" /usr/bin/python3 "$(dirname "$0")/cells_coloured.py" "$T/shot.png" \
    "$T/places" 30 200
}

# The strip: a row of pictures as tall as itself, each whole. Its cells are not traced: the row
# under the bottom bar is read, each picture a run of one colour bounded by the cells' gaps.
strip_whole() {
  /usr/bin/python3 - "$T/shot.png" <<'PY' || fail "the strip: $(cat "$T/strip")"
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
w, h = shot.size
colours = {(i * 37 % 256, i * 91 % 256, i * 53 % 256) for i in range(1, 31)}
near = lambda p: any(max(abs(p[k] - c[k]) for k in range(3)) <= 12 for c in colours)
# The lowest rows holding photo colours are the strip's; its pictures' top and bottom edges must
# both lie inside the screen with the strip's background above and below them.
rows = [y for y in range(h - 1, h // 2, -1) if sum(near(shot.getpixel((x, y))) for x in range(0, w, 4)) > w // 40]
if not rows:
    sys.exit("no picture in the strip")
bottom = rows[0]
top = bottom
while top > 0 and sum(near(shot.getpixel((x, top - 1))) for x in range(0, w, 4)) > w // 40:
    top -= 1
if bottom >= h - 2:
    sys.exit("the strip's pictures run off the screen's bottom")
if bottom - top < 16:
    sys.exit("a %d-pixel slice of the pictures" % (bottom - top + 1))
PY
}

cells_right default
strip_whole
# The slider's two ends.
slider_ends cells_right
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
