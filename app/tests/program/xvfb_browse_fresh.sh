#!/bin/sh
# Under an X server: a folder of three photos (p1 rated 4) is shown; another program rewrites p1 in
# another colour, and with no input its cell is renewed from the new file and the screen shows the
# new colour there; a photo copied in appears as a cell, one removed goes. After the run the
# catalogue still holds p1 under the same rating. The screens before and after are kept as
# <build>/screenshots/browse_fresh_{before,after}.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
/usr/bin/convert -size 640x480 "xc:rgb(30,60,200)" "$P0/p1.jpg" || fail "no convert"
/usr/bin/convert -size 640x480 "xc:rgb(200,200,40)" "$P0/p2.jpg" || fail "no convert"
/usr/bin/convert -size 640x480 "xc:rgb(120,40,160)" "$P0/p3.jpg" || fail "no convert"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QC" set --rating 4 "$P0/p1.jpg" >/dev/null || fail "qvcatalog set p1"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_trace "browse: preview request" 60
# The folder is watched before another program touches it.
wait_trace "browse: watching $P0" 60
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
cell=$(grep " browse: cell [0-9]* .* $P0/p1.jpg\$" "$T/trace" | head -n 1)
[ -n "$cell" ] || fail "no cell of p1.jpg"
# The colour of p1's picture in its cell, as "R G B".
middle() {
  /usr/bin/python3 - "$1" $(echo "$cell" | awk '{ print $5, $6, $7, $8 }') <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert('RGB')
x, y, w, h = (int(v) for v in sys.argv[2:6])
# The picture sits in the cell's upper part, above its name and badges.
print(*shot.getpixel((x + w // 2, y + h // 4)))
PY
}
before=$(screenshot browse_fresh_before) || exit 1
set -- $(middle "$before")
[ "$3" -gt 150 ] && [ "$1" -lt 90 ] || fail "p1's cell is not blue before the rewrite: $*"
# Another program writes p1 anew, in red.
/usr/bin/convert -size 640x480 "xc:rgb(220,30,30)" "$P0/p1.jpg" || fail "no convert"
wait_trace "browse: cell renewed" 30
grep -q " browse: cell renewed [0-9]* [0-9]* $P0/p1.jpg\$" "$T/trace" || fail "the renewed cell is not p1's"
# The cell traced its new picture as it painted it; the screen is looked at until it shows (at
# most two seconds: the X server's copy of the window may lag the paint by a frame).
ok=
for i in 1 2 3 4 5 6 7 8 9 10; do
  after=$(screenshot browse_fresh_after) || exit 1
  set -- $(middle "$after")
  if [ "$1" -gt 150 ] && [ "$3" -lt 90 ]; then ok=1; break; fi
  sleep 0.2
done
[ -n "$ok" ] || fail "p1's cell does not show red after the rewrite: $*"
# A photo copied in appears; one removed goes.
cp "$P0/p2.jpg" "$P0/p4.jpg" || fail "no copy"
wait_trace "browse: cell added" 30
grep -q " browse: cell added [0-9]* $P0/p4.jpg\$" "$T/trace" || fail "p4 did not appear"
rm "$P0/p3.jpg" || fail "no removal"
wait_trace "browse: cell removed $P0/p3.jpg" 30
screenshot browse_fresh_end >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
"$QC" get "$P0/p1.jpg" | grep -q '"rating": *4' || fail "p1 lost its rating: $("$QC" get "$P0/p1.jpg")"
