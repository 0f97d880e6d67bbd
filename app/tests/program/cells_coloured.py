#!/usr/bin/python3
# Reads the browse trace's lines ("N browse: cell I X Y W H PATH", the newest layout's: a "grid
# columns" or "first screen complete" line starts a new one) from the file PLACES and checks, on the
# screenshot SHOT, the cells of p1.jpg ... pCOUNT.jpg (each of the one colour coloured_photos gives
# it) that lie wholly on the screen above its bottom BOTTOM pixels: the cell's middle carries the
# photo's colour and the picture covers at least half of the cell. Prints what is wrong ("" when all
# is right); with no cell checked, says so.
#   cells_coloured.py SHOT PLACES COUNT [BOTTOM]
import sys

from PIL import Image

from cell_places import newest_cells

shot = Image.open(sys.argv[1]).convert("RGB")
count = int(sys.argv[3])
bottom = int(sys.argv[4]) if len(sys.argv) > 4 else 0
cells = {path.rsplit("/", 1)[-1]: rect for path, rect in newest_cells(sys.argv[2]).items()}
bad, seen = [], 0
for i in range(1, count + 1):
    want = (i * 37 % 256, i * 91 % 256, i * 53 % 256)
    x, y, w, h = cells.get("p%d.jpg" % i, (0, 0, 0, 0))
    if not w or x < 0 or y < 0 or x + w > shot.width or y + h > shot.height - bottom:
        continue
    seen += 1
    near = lambda p: max(abs(p[k] - want[k]) for k in range(3)) <= 12
    middle = shot.getpixel((x + w // 2, y + h // 2))
    if not near(middle):
        bad.append("p%d: middle %s, not %s" % (i, middle, want))
        continue
    inside = sum(near(shot.getpixel((x + a, y + b))) for b in range(h) for a in range(w))
    if 2 * inside < w * h:
        bad.append("p%d: picture %d of %d pixels (%dx%d)" % (i, inside, w * h, w, h))
if not seen:
    bad.append("no cell on the screen")
print("; ".join(bad))
