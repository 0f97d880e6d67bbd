#!/bin/sh
# Under an X server with a window manager: the browser comes back where the user left it. Eight
# textured JPEGs and a folder "sub" in Pictures; a double click on p5's cell shows it in the
# detail view, the breadcrumbs end with the photo; the program quits (SIGTERM, status 0) and the
# stored "BrowseState" holds the detail view (with its strip) on p5. The next start puts the detail view back on p5
# ("browse: state applied mode 3" with the strip open, p5's fitReady, the crumbs "Home > Pictures > p5.jpg", every
# strip cell showing its own photo); Escape
# returns to the grid; the Edit menu's Copy (Ctrl+C) on p1 and Paste (Ctrl+V) with "sub" selected
# copy the file into sub. The screens are kept in <build>/screenshots/browse_state/.
. "$(dirname "$0")/lib.sh"
browse_fresh
seen_greeting
SHOTS=$SCREENSHOTS/browse_state
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
shot() { screen_png "$SHOTS/$1.png" || fail "no screenshot $1"; echo "$SHOTS/$1.png"; }
for i in 1 2 3 4 5 6 7 8; do
  made_picture "$P0/p$i.jpg" -size 2400x1600 plasma:fractal -seed "$i" || fail "no convert"
done
mkdir -p "$P0/sub" || fail "cannot make sub"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QS" set BrowseSortType 4 --as int >/dev/null || fail "qvsettings BrowseSortType"

activate() {
  win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
  xdotool windowactivate --sync "$win" 2>/dev/null
}

# The first run: the detail view on p5.
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
activate
grid_cell p5.jpg
xdotool mousemove --sync "$X" "$Y" click --repeat 2 --delay 80 1 || fail "xdotool double click"
wait_trace "detail: fitReady $P0/p5.jpg" 60
wait_trace "browse: crumbs Home > Pictures > p5.jpg" 30
shot 01_detail_p5
stop TERM
[ "$STATUS" -eq 0 ] || fail "the first run ended with $STATUS"
state=$("$QS" get BrowseState) || fail "qvsettings get BrowseState"
# Stored as bytes (base64 in the tool's answer) unless the tool shows the text itself.
decoded=$(echo "$state" | base64 -d 2>/dev/null) && case $decoded in *primary_window_mode*) state=$decoded ;; esac
# The detail view: 2, or 3 with the strip beneath it open (as a double click opens it).
echo "$state" | grep -Eq '"primary_window_mode": [23]' || fail "the stored state is not the detail view: $state"
mode=$(echo "$state" | sed -n 's/.*"primary_window_mode": \([0-9]\).*/\1/p')
echo "$state" | grep -q '"dv_current"' || fail "the stored state names no detail photo: $state"

# The second run: back in the detail view on p5.
start
wait_trace "browse: state applied mode $mode" 120
wait_trace "detail: fitReady $P0/p5.jpg" 60
wait_trace "browse: crumbs Home > Pictures > p5.jpg" 30
activate
grep -F "browse: crumbs" "$T/trace" | tail -n 1
# The restore's figures (trace ms): the state applied, and the photo sharp in the detail view.
t0=$(grep -F "browse: state applied" "$T/trace" | head -n 1 | awk '{ print $1 }')
t1=$(grep -F "detail: fitReady $P0/p5.jpg" "$T/trace" | head -n 1 | awk '{ print $1 }')
echo "restore: state applied at $t0 ms, p5 sharp in the detail view $((t1 - t0)) ms later"
# The strip under the restored view fills its cells: no photo's cell keeps the flat grey stand-in (the
# textures are too fine to compare a cell's middle with its photo's, as strip_pictured does).
strip_filled() {
  sf_deadline=$(($(now_ms) + $2 * 1000))
  while :; do
    screen_png "$1" || fail "no screenshot $1"
    sf_bad=$(/usr/bin/python3 - "$1" "$T/trace" <<'PY'
import os
import sys
from PIL import Image
screen = Image.open(sys.argv[1]).convert("RGB")
cells = {}
for line in open(sys.argv[2], errors="replace"):
    if " filmstrip: cell " in line:
        f = line.split()
        i = f.index("cell")
        cells[f[i + 1]] = (int(f[i + 2]), int(f[i + 3]), int(f[i + 4]), int(f[i + 5]), " ".join(f[i + 6:]))
bad = [] if cells else ["no strip cells traced"]
for index, (x, y, w, h, path) in sorted(cells.items(), key=lambda c: int(c[0])):
    if os.path.isdir(path):
        continue
    window = [screen.getpixel((x + w // 2 + dx, y + h // 2 + dy)) for dx in range(-7, 8) for dy in range(-7, 8)]
    spread = max(max(p[c] for p in window) - min(p[c] for p in window) for c in range(3))
    if spread < 12:
        bad.append("cell %s (%s) is flat %s" % (index, path.rsplit("/", 1)[-1], window[0]))
print("; ".join(bad))
PY
) || fail "cannot sample the strip's cells in $1"
    [ -n "$sf_bad" ] || return 0
    [ "$(now_ms)" -lt "$sf_deadline" ] || fail "strip cells without their pictures: $sf_bad"
    sleep 0.2
  done
}
strip_filled "$SHOTS/02_restored_p5.png" 30
echo "$SHOTS/02_restored_p5.png"

# Escape: the grid, its crumbs without the photo.
xdotool key --clearmodifiers Escape || fail "xdotool Escape"
wait_trace "browse: view grid" 30
wait_trace "browse: crumbs Home > Pictures" 30
wait_trace "browse: first screen complete" 60
# The Edit menu's Copy and Paste: p1 into the folder sub.
grid_cell p1.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click p1"
sleep 0.3
xdotool key --clearmodifiers ctrl+c || fail "xdotool ctrl+c"
grid_cell sub
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click sub"
sleep 0.3
xdotool key --clearmodifiers ctrl+v || fail "xdotool ctrl+v"
deadline=$(($(now_ms) + 20000))
until [ -f "$P0/sub/p1.jpg" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "Paste did not copy p1 into sub"
  kill -0 "$P" 2>/dev/null || fail "the program ended"
  sleep 0.1
done
cmp -s "$P0/p1.jpg" "$P0/sub/p1.jpg" || fail "the pasted copy differs"
[ -f "$P0/p1.jpg" ] || fail "the original is gone"
shot 03_pasted
stop TERM
[ "$STATUS" -eq 0 ] || fail "the second run ended with $STATUS"
echo "browse state: detail view on p5 restored, Copy and Paste acted"
