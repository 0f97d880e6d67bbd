#!/usr/bin/python3
# Checks, on the screenshot SHOT, the grid cells of o1.dng ... o8.dng (the newest layout's places
# in the file PLACES, cell_places.py): each raw is stored standing, red rising left to right and
# blue top to bottom, and tagged with the orientation its name gives. The picture inside the cell
# (the box of the rows and columns that differ from the cell's own colour) stands for 1 to 4 and lies
# for 5 to 8, and its four corners show the stored ones where the orientation puts them: the
# stored top left (least red and blue), top right (most red), bottom left (most blue). Prints what
# is wrong ("" when all is right).
#   cells_oriented.py SHOT PLACES
import sys

from PIL import Image

from cell_places import newest_cells

# For each orientation, the stored corner each shown corner holds, as (red high, blue high):
# shown top left, top right, bottom left, bottom right.
K, R, B, M = (False, False), (True, False), (False, True), (True, True)
SHOWN = {1: (K, R, B, M), 2: (R, K, M, B), 3: (M, B, R, K), 4: (B, M, K, R),
         5: (K, B, R, M), 6: (B, K, M, R), 7: (M, R, B, K), 8: (R, M, K, B)}
NAMES = {K: "the stored top left", R: "the stored top right", B: "the stored bottom left", M: "the stored bottom right"}

shot = Image.open(sys.argv[1]).convert("RGB")
cells = {path.rsplit("/", 1)[-1]: rect for path, rect in newest_cells(sys.argv[2]).items()}
bad = []
for orientation, want in SHOWN.items():
    name = "o%d.dng" % orientation
    if name not in cells:
        bad.append("no cell of " + name)
        continue
    x, y, w, h = cells[name]
    cell = shot.crop((x, y, x + w, y + h))
    pixels = cell.load()
    # The cell's own colour (a selected cell's too): the commonest inside its frame's top rows.
    top = [pixels[i, j] for j in range(2, min(6, h)) for i in range(2, w - 2)]
    background = max(set(top), key=top.count)
    # The rows and columns where over half of the cell's other side differs from its background:
    # the picture, without the labels and badges beside it.
    # Inside the cell's frame (two pixels a side).
    differs = [[2 <= i < w - 2 and 2 <= j < h - 2 and max(abs(pixels[i, j][k] - background[k]) for k in range(3)) > 24
                for i in range(w)] for j in range(h)]
    columns = [i for i in range(w) if sum(differs[j][i] for j in range(h)) > h // 4]
    # Rows across more than half of those columns (not the label's or the stars' rows).
    rows = [j for j in range(h) if columns and 2 * sum(differs[j][i] for i in columns) > len(columns)]
    if len(columns) < 8 or len(rows) < 8:
        bad.append("%s: no picture in its cell" % name)
        continue
    left, right, top, bottom = columns[0], columns[-1], rows[0], rows[-1]
    pw, ph = right - left + 1, bottom - top + 1
    if (orientation >= 5) != (pw > ph) or abs(max(pw, ph) * 2 - min(pw, ph) * 3) > 8:
        bad.append("%s: its picture %dx%d at %d,%d of its cell %s, not %s" % (name, pw, ph, left, top, (x, y, w, h), "lying" if orientation >= 5 else "standing"))
        continue
    corners = [pixels[left + pw * a // 6, top + ph * b // 6] for b in (1, 5) for a in (1, 5)]
    red = sorted(p[0] for p in corners)
    blue = sorted(p[2] for p in corners)
    got = [(p[0] > (red[1] + red[2]) / 2, p[2] > (blue[1] + blue[2]) / 2) for p in corners]
    where = ("top left", "top right", "bottom left", "bottom right")
    for place, seen, wanted, pixel in zip(where, got, want, corners):
        if seen != wanted:
            bad.append("%s: its %s shows %s %s, not %s" % (name, place, NAMES.get(seen, "?"), pixel, NAMES[wanted]))
print("; ".join(bad))
