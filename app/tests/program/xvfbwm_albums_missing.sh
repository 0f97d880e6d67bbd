#!/bin/sh
# Under an X server with a window manager, from a fresh home: an album whose photo lies on a volume
# that is no longer mounted opens with that photo's cell marked missing (the album's check when it
# opens) and nothing taken out of the album. Needs a mount of its own (root, as CI runs).
# The screen is kept as <build>/screenshots/albums_missing/opened.png.
. "$(dirname "$0")/lib.sh"
[ "$(id -u)" -eq 0 ] || { echo "SKIP: mounting a volume of its own needs root"; exit 77; }
catalogued_photos albums_missing 2 96x64
VOL=$(dirname "$P0")/volume
mkdir -p "$VOL" || fail "cannot make $VOL"
mount -t tmpfs -o size=4m zelk-test-volume "$VOL" || fail "mount tmpfs"
trap 'umount "$VOL" 2>/dev/null; cleanup' EXIT
/usr/bin/convert -size 96x64 "xc:rgb(200,40,40)" "$VOL/away.jpg" || fail "convert"
"$QC" add "$VOL" >/dev/null || fail "qvcatalog add the volume"
"$QC" album create Trips "$P0/p1.jpg" "$P0/p2.jpg" "$VOL/away.jpg" >/dev/null || fail "qvcatalog album create Trips"
umount "$VOL" || fail "umount"
"$QS" set BrowseAlbumsPaneExpanded true --as bool >/dev/null || fail "qvsettings BrowseAlbumsPaneExpanded"
start
wait_trace "browse: first screen complete" 120
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace " albums: row 0 3 " 60
traced_row " albums:" "[0-9]*" Trips
trace_mark
xdotool mousemove "$ROW_X" "$ROW_Y" click 1 || fail "xdotool click Trips"
wait_trace_after "$MARK" " albums: command verify 1 items" 60
cells_since_mark 3
printf '%s\n' away.jpg p1.jpg p2.jpg | diff - "$T/cells" >/dev/null || fail "the album's cells: $(cat "$T/cells")"

# red_in NAME: the strongly red pixels in the top left corner of the cell NAME on the screen (where
# the cells' marks are drawn).
red_in() {
  set -- $(grep -a " browse: cell [0-9]* .*/$1\$" "$T/trace" | tail -n 1 | sed 's/.* browse: cell [0-9]* //')
  /usr/bin/python3 - "$SHOTS/opened.png" "$1" "$2" <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert('RGB')
x, y = int(sys.argv[2]), int(sys.argv[3])
print(sum(1 for dx in range(28) for dy in range(28)
          if (lambda p: p[0] > 170 and p[1] < 90 and p[2] < 90)(shot.getpixel((x + dx, y + dy)))))
PY
}
# The mark is drawn once the check's news reaches the cell: screens until it shows.
deadline=$(($(now_ms) + 30000))
while :; do
  screenshot albums_missing/opened >/dev/null
  [ "$(red_in away.jpg)" -ge 10 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "no missing mark on away.jpg's cell"
  sleep 0.3
done
for name in p1.jpg p2.jpg; do
  [ "$(red_in $name)" -eq 0 ] || fail "$name is marked missing"
done
# Nothing left the album.
"$QC" album list Trips --paths >"$T/listed" || fail "qvcatalog album list Trips"
for name in away.jpg p1.jpg p2.jpg; do grep -q "/$name\$" "$T/listed" || fail "$name left Trips: $(cat "$T/listed")"; done
stop
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "away.jpg marked missing, the album keeps its three photos"
echo ok
