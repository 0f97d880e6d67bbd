#!/bin/sh
# Under an X server with a window manager: a catalogued tree under Pictures opened from its cell;
# each folder shown that holds photos gets one of its own photos as its picture ("sources: folder
# preview"), found in the background; a folder holding only subfolders gets none. The photos are
# red (a), green (b) and blue (d); only/c's is yellow. With FOLDER_CELLS_ON_SCREEN=1 the test also
# waits until each folder cell shows its photo's colour on the screen and "only" no yellow (off by
# default, as the screen read had failed under heavy load; the in-process FolderCellPicture tests
# check the cells' pictures). Screen in <build>/screenshots/browse_folder_pictures.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
seen_greeting
catalogue_tool
r="$P0/tree"
mkdir -p "$r/a" "$r/b" "$r/d" "$r/only/c" || fail "cannot make the tree"
for pair in a:red b:lime d:blue only/c:yellow; do
  /usr/bin/convert -size 400x300 "xc:${pair#*:}" "$r/${pair%%:*}/p.jpg" || fail "no photo in ${pair%%:*}"
done
"$QC" add "$r" >/dev/null || fail "qvcatalog add $r"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
grid_cell tree
n=$(count_lines "browse: first screen complete")
xdotool mousemove --sync "$X" "$Y" click --repeat 2 --delay 80 1 || fail "xdotool double click on tree"
wait_more "$n" "browse: first screen complete" 60
wait_trace "browse: location 1 $r" 60
wait_trace "sources: discovery done" 60
for d in a b d; do
  grep -F "sources: folder preview $r/$d " "$T/trace" | grep -qF " $r/$d/p.jpg" || fail "$d has not its own picture"
done
grep -F "sources: folder preview $r/only " "$T/trace" && fail "only (subfolders only) got a picture"
if [ "${FOLDER_CELLS_ON_SCREEN:-0}" = 1 ]; then
  # The newest geometry line of each folder's cell; its middle against the photo's colour.
  fc_deadline=$(($(now_ms) + 60000))
  while :; do
    screen_png "$T/cells.png" || fail "no screenshot of the cells"
    fc_bad=$(/usr/bin/python3 - "$T/cells.png" "$T/trace" "$r" <<'PY'
import sys
from PIL import Image
screen = Image.open(sys.argv[1]).convert("RGB")
root = sys.argv[3]
want = {"a": (255, 0, 0), "b": (0, 255, 0), "d": (0, 0, 255)}
cells = {}
for line in open(sys.argv[2], errors="replace"):
    f = line.split()
    if len(f) < 9 or f[1:3] != ["browse:", "cell"] or not f[3].isdigit():
        continue
    path = " ".join(f[8:])
    if path.startswith(root + "/") and "/" not in path[len(root) + 1:]:
        cells[path[len(root) + 1:]] = tuple(int(v) for v in f[4:8])
def middle(x, y):
    px = sorted(screen.getpixel((x + dx, y + dy)) for dx in range(-3, 4) for dy in range(-3, 4))
    return px[len(px) // 2]
bad = []
for name in ("a", "b", "d", "only"):
    if name not in cells:
        bad.append("no cell of %s traced" % name)
        continue
    x, y, w, h = cells[name]
    got = middle(x + w // 2, y + h // 2)
    if name == "only":
        if max(abs(a - b) for a, b in zip(got, (255, 255, 0))) <= 60:
            bad.append("only shows its subfolder's yellow")
    elif max(abs(a - b) for a, b in zip(got, want[name])) > 60:
        bad.append("%s shows %s, its photo %s" % (name, got, want[name]))
print("; ".join(bad))
PY
) || fail "cannot sample the folder cells"
    [ -n "$fc_bad" ] || break
    [ "$(now_ms)" -lt "$fc_deadline" ] || fail "folder cells without their pictures: $fc_bad"
    sleep 0.2
  done
fi
screenshot browse_folder_pictures >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
