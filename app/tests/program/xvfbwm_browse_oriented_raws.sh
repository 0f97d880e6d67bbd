#!/bin/sh
# Under an X server with a window manager, from a fresh home past the greeting: raws stored standing
# (300 x 450, red rising left to right and blue top to bottom, an embedded preview of the same
# picture) and tagged 1 to 8 show in the grid as their orientation turns or mirrors them: standing
# for 1 to 4, lying for 5 to 8, each corner of the stored picture where the tag puts it. Then, in
# the same home, the raws tagged 5 and 6 opened in the edit module: every frame painted lies, the
# placeholder of the browser's picture shown before the photo's own render among them. Screens:
# <build>/screenshots/browse_oriented_raws.png and browse_oriented_raws_edit_N.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
o=1
while [ "$o" -le 8 ]; do
  /usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$P0/o$o.dng" --size 300x450 --fill gradient --neutral 1,1,1 \
    --orientation "$o" --preview developed:0 --preview-size 150x225 >/dev/null || fail "dnggen"
  o=$((o + 1))
done
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QS" set BrowseSortType 4 --as int >/dev/null || fail "qvsettings BrowseSortType"
start
wait_trace "browse: first screen complete" 120
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
screen_right browse_oriented_raws /usr/bin/python3 "$(dirname "$0")/cells_oriented.py" "$T/shot.png" "$T/places"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# lying_frames: every frame the view painted of the photo (300 pixels or more a side, as
# painted_aspect counts them) is three wide for two high.
lying_frames() {
  grep -a "^view: painted .* rect " "$T/trace" | awk '$NF >= 100 || $(NF - 1) >= 100' |
    awk '{ w = $(NF - 1); h = $NF; if (w * 2 - h * 3 > 6 || h * 3 - w * 2 > 6) print w "x" h }' | head -n 1
}
for o in 5 6; do
  F="$P0/o$o.dng"
  edit_started
  wait_trace "view: painted generation" 60
  shot=$(screenshot "browse_oriented_raws_edit_$o") || exit 1
  standing=$(lying_frames)
  [ -z "$standing" ] || fail "o$o.dng: a frame painted ${standing} in the edit module, not lying"
  echo "o$o.dng: every frame lies, the photo at $rect"
  stop TERM
done
echo ok
