# The grid's cells as the browse trace places them, for the program tests' checks of screens:
# the newest layout's "N browse: cell I X Y W H PATH" lines (a "grid columns" or "first screen
# complete" line starts a new layout), read from a file of trace lines.
def newest_cells(places):
    """PATH -> (X, Y, W, H) of the newest layout's cells in the file places."""
    cells = {}
    for line in open(places, errors="replace"):
        f = line.split()
        if len(f) < 3 or f[1] != "browse:":
            continue
        if f[2] == "cell" and len(f) >= 9 and f[3].isdigit():
            cells[" ".join(f[8:])] = tuple(int(v) for v in f[4:8])
        elif " ".join(f[2:4]) in ("grid columns", "first screen"):
            cells = {}
    return cells
