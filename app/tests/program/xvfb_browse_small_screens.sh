#!/bin/sh
# Without a window manager, on small screens, each on an X server of its own:
# - 1366 x 768 (a laptop): the first window is clamped to the screen, 1280 x 768 centred on it;
# - 1280 x 800: a folder of 40 photos of one colour each shows cells whose middle carries the
#   photo's colour, each picture covering at least half of its cell; the middle panel keeps 400
#   pixels; the bar's controls lie inside the window and side by side, and the Filter field takes
#   typed text (the grid then shows the 11 photos whose names hold "p3").
# Screens in <build>/screenshots/browse_small_screen_{laptop,filter}.png.
. "$(dirname "$0")/lib.sh"
if [ -z "${SMALL_SCREEN:-}" ]; then
  src=$(cd "$(dirname "$0")/../../.." && pwd)
  SMALL_SCREEN=laptop XVFB_SCREEN=1366x768x24 "$src/scripts/with-xvfb.sh" sh "$0" || exit 1
  SMALL_SCREEN=small XVFB_SCREEN=1280x800x24 exec "$src/scripts/with-xvfb.sh" sh "$0"
fi
export SMALL_SCREEN
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY"


browse_fresh
if [ "$SMALL_SCREEN" = laptop ]; then
  start
  W=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
  [ "$(window_frame "$W")" = "43 0 1280 768" ] || fail "first frame on 1366 x 768: $(window_frame "$W")"
  screenshot browse_small_screen_laptop >/dev/null
  stop TERM
  [ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
  exit 0
fi

coloured_photos "$P0" 40 600x400
"$QS" set BrowseSortType 4 --as int >/dev/null || fail "qvsettings BrowseSortType"
start
wait_trace "browse: first screen complete" 120
W=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
[ "$(window_frame "$W")" = "0 0 1280 800" ] || fail "first frame on 1280 x 800: $(window_frame "$W")"
wait_trace " browse: control filter-text " 30
# Every cell laid out; its pictures drawn (the screen is read until each cell's middle is right).
for i in 1 20 40; do grid_cell "p$i.jpg"; done
deadline=$(($(now_ms) + 60000))
while :; do
  screen_png "$T/grid.png" || fail "no screenshot"
  grep -a " browse: \(cell [0-9]\|control \)" "$T/trace" >"$T/places"
  bad=$(/usr/bin/python3 "$(dirname "$0")/cells_coloured.py" "$T/grid.png" "$T/places" 40)
  bad=$bad$(/usr/bin/python3 - "$T/places" <<'PY'
import sys
cells, controls = {}, {}
for line in open(sys.argv[1]):
    f = line.split()
    if f[2] == "cell" and len(f) >= 9:
        cells[" ".join(f[8:]).rsplit("/", 1)[-1]] = tuple(int(v) for v in f[4:8])
    elif f[2] == "control" and len(f) >= 8:
        controls[f[3]] = tuple(int(v) for v in f[4:8])
bad = []
# The grid's columns: at least 400 pixels of the middle panel less its scroll bar.
xs = [c[0] for c in cells.values()] + [c[0] + c[2] for c in cells.values()]
if xs and max(xs) - min(xs) < 380:
    bad.append("the grid is %d pixels wide" % (max(xs) - min(xs)))
# The bar's controls inside the window and apart from each other (the jobs' row and Cancel show
# only while a job runs: none runs here).
bar = {k: v for k, v in controls.items() if v[1] >= 600 and k != "footer-middle" and not k.startswith("job-")}
for name, (x, y, w, h) in bar.items():
    if x < 0 or x + w > 1280:
        bad.append("%s lies outside the window: %d..%d" % (name, x, x + w))
    for other, (x2, y2, w2, h2) in bar.items():
        if other < name and x < x2 + w2 and x2 < x + w and y < y2 + h2 and y2 < y + h:
            bad.append("%s over %s" % (name, other))
print("; ".join(bad))
PY
)
  [ -n "$bad" ] || break
  kill -0 "$P" 2>/dev/null || fail "the program ended"
  [ "$(now_ms)" -lt "$deadline" ] || fail "cells or controls: $bad"
  sleep 0.5
done
cp "$T/grid.png" "$SCREENSHOTS/browse_small_screen_grid.png" 2>/dev/null || true

# The Filter field takes typed text: the grid keeps the 11 photos named p3 and p30 to p39.
line=$(grep -a " browse: control filter-text " "$T/trace" | tail -n 1)
box_centre "$line" 5
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the Filter field"
xdotool type --delay 60 "p3" || fail "xdotool type"
deadline=$(($(now_ms) + 30000))
until [ "$(grep -ac " browse: cell [0-9]" "$T/trace")" -gt 0 ] && grep -a " browse: options bar 1 " "$T/trace" | tail -n 1 | grep -q "| [0-9]* Selected - 11 Total |\|| 11 Items |"; do
  kill -0 "$P" 2>/dev/null || fail "the program ended"
  [ "$(now_ms)" -lt "$deadline" ] || fail "the filter did not keep 11 photos: $(grep -a ' browse: options bar ' "$T/trace" | tail -n 1)"
  sleep 0.1
done
screenshot browse_small_screen_filter >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
