#!/bin/sh
# Under an X server with a window manager: a catalogued raw opened from the browse grid in the edit
# module, the filmstrip expanded beneath the preview (F). Brightened there (Settings > Apply Preset
# > Bright), the strip's cell of the photo is given a picture of the edit ("filmstrip: picture set")
# once the edits pause, and on the screen the cell is brighter than before. The strip collapsed (D)
# and expanded again (F) gives the cell its picture anew about a second later. The screens are
# kept as <build>/screenshots/edit_filmstrip_follows_{before,after}.png.
. "$(dirname "$0")/lib.sh"
grid_opened_plain
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
# The strip expanded; an unchanged photo keeps the catalogue's picture.
ex=$(count_lines "filmstrip: expanded 1")
xdotool key f || fail "xdotool f"
wait_more "$ex" "filmstrip: expanded 1" 30
before=$(screenshot edit_filmstrip_follows_before)

apply_bright
# The coalesced refresh of the browsers' pictures gives the cell its picture.
wait_trace "filmstrip: picture set " 30
line=$(last_line "filmstrip: picture set ")
set -- $line
shift $(($# - 5))
index=$1 cx=$2 cy=$3 cw=$4 ch=$5
[ "$index" -ge 0 ] && [ "$cw" -gt 0 ] && [ "$ch" -gt 0 ] || fail "the photo's cell is not in the strip: $line"
# The cell draws its new picture: its middle brighter than before by a clear margin.
deadline=$(($(now_ms) + 20000))
while :; do
  after=$(screenshot edit_filmstrip_follows_after)
  gain=$(/usr/bin/python3 - "$before" "$after" "$cx" "$cy" "$cw" "$ch" <<'PY'
import sys
from PIL import Image
a, b = (Image.open(p).convert("L") for p in sys.argv[1:3])
x, y, w, h = (int(v) for v in sys.argv[3:7])
box = (x + w // 4, y + h // 4, x + 3 * w // 4, y + 3 * h // 4)
mean = lambda im: sum(im.crop(box).getdata()) / max(1, (box[2] - box[0]) * (box[3] - box[1]))
print(int(mean(b) - mean(a)))
PY
) || fail "cannot sample the strip's cell"
  [ "$gain" -ge 15 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "the strip's cell did not brighten with the edit (gain $gain)"
  sleep 0.2
done
echo "cell brightened by $gain"

# Collapsed and expanded again: a new picture about a second after the strip expanded (allowing a
# loaded machine some slack). A coalesced refresh of the browsers' pictures may set one before
# that (it follows the edit too): the expansion's own is the first at least a second after it.
co=$(count_lines "filmstrip: expanded 0")
xdotool key d || fail "xdotool d"
wait_more "$co" "filmstrip: expanded 0" 30
ex=$(count_lines "filmstrip: expanded 1")
xdotool key f || fail "xdotool f"
wait_more "$ex" "filmstrip: expanded 1" 30
expanded_at=$(last_line "filmstrip: expanded 1" | awk '{ print $1 }')
deadline=$(($(now_ms) + 20000))
delay=
while [ -z "$delay" ]; do
  delay=$(grep -a " filmstrip: picture set " "$T/trace" |
    awk -v at="$expanded_at" '$1 >= at + 1000 { print $1 - at; exit }')
  [ -n "$delay" ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "no new picture a second after the strip expanded again"
  sleep 0.05
done
echo "picture again $delay ms after the strip expanded"
[ "$delay" -lt 4000 ] || fail "the picture came $delay ms after the strip expanded"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
