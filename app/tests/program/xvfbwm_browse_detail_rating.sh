#!/bin/sh
# Under an X server with a window manager: a rating typed in the single-photo view stays. Six
# photos in a catalogued Pictures, p1 rated 5 by qvcatalog; a double click opens p1, the key 3
# rates it 3 ("browse: edited ... rating 3"); Right shows p2 and Left p1 again, from the document
# cache: the catalogue still says 3, no other edit is made, and the Info tab's stars show three
# (the filled stars' light pixels against the empty ones'). The screens are kept in
# <build>/screenshots/browse_detail_rating/.
. "$(dirname "$0")/lib.sh"
catalogued_photos browse_detail_rating 6 1200x800
"$QC" set --rating 5 "$P0/p1.jpg" >/dev/null || fail "qvcatalog set"
rating() { "$QC" get "$P0/$1" | sed -n 's/.*"rating":\([0-9]*\).*/\1/p'; }
# lit SHOT N: the light pixels of the Info tab's star N (its box from the newest controls line).
lit() {
  l_box=$(last_line "detail: controls " | awk -v s="star$2" '{ for (i = 1; i <= NF; i++) if ($i == s) print $(i + 1), $(i + 2), $(i + 3), $(i + 4) }')
  [ -n "$l_box" ] || fail "no star$2 in the controls line"
  /usr/bin/python3 - "$1" $l_box <<'PY'
import sys
from PIL import Image
shot, x, y, w, h = sys.argv[1], *map(int, sys.argv[2:6])
image = Image.open(shot).convert("L")
print(sum(1 for py in range(y, y + h) for px in range(x, x + w) if image.getpixel((px, py)) > 150))
PY
}

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
open_detail p1.jpg
wait_trace "detail: marks $P0/p1.jpg rating 5" 30
wait_trace "detail: controls " 30
shot 01_detail_p1_rated5 >/dev/null

n=$(count_lines "browse: edited")
xdotool key 3 || fail "xdotool 3"
wait_more "$n" "browse: edited" 20
last_line "browse: edited" | grep -q " rating 3 " || fail "the key 3 made another edit: $(last_line "browse: edited")"
[ "$(rating p1.jpg)" = 3 ] || fail "the catalogue says $(rating p1.jpg) after the key 3"
edits=$(count_lines "browse: edited")

n=$(count_lines "detail: marks $P0/p2.jpg")
xdotool key Right || fail "xdotool Right"
wait_more "$n" "detail: marks $P0/p2.jpg" 30
wait_trace "detail: fitReady $P0/p2.jpg" 30
n=$(count_lines "detail: marks $P0/p1.jpg")
c=$(count_lines "detail: controls ")
xdotool key Left || fail "xdotool Left"
wait_more "$n" "detail: marks $P0/p1.jpg" 30
wait_trace "detail: loadCachedEntryIntoPreviewer $P0/p1.jpg" 30
wait_more "$c" "detail: controls " 30
# What the cached entry's showing would have written comes at once: a second is ample.
sleep 1
SHOT=$(shot 02_detail_p1_back) || exit 1
[ "$(rating p1.jpg)" = 3 ] || fail "the catalogue says $(rating p1.jpg) after Right and Left"
[ "$(count_lines "browse: edited")" = "$edits" ] || fail "showing p1 again made an edit: $(last_line "browse: edited")"
last_line "detail: marks $P0/p1.jpg" | grep -q " rating 3 " || fail "the view shows p1 as $(last_line "detail: marks $P0/p1.jpg")"
s3=$(lit "$SHOT" 3)
s4=$(lit "$SHOT" 4)
[ "$s3" -gt $((s4 + 5)) ] || fail "the Info tab's third star ($s3 light pixels) is not filled against the fourth ($s4)"
echo "p1 after Right and Left: rating $(rating p1.jpg), stars 3/4 light pixels $s3/$s4"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
