#!/bin/sh
# Under an X server with a window manager: the single-photo view shows a photo's stored edit.
# Two copies of one textured JPEG in Pictures, sorted by name: p1 as shot, p2 with an exposure
# of +1 that an edit session stored as its settings. A double click on p1's cell shows it large;
# Right steps to p2, which is built with its settings ("detail: loadCachedEntryIntoPreviewer" for
# p2) and shown brighter (by 30 % at least) in the viewer's middle than p1; Left returns to p1 as
# shot.
# The screens are kept in <build>/screenshots/browse_detail_edited/.
. "$(dirname "$0")/lib.sh"
browse_fresh
seen_greeting
HMDOC=${HMDOC:-$(dirname "$VINTREL")/../tools/hmdoc/hmdoc}
[ -x "$HMDOC" ] || fail "no $HMDOC (build hmdoc)"
SHOTS=$SCREENSHOTS/browse_detail_edited
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
shot() { screen_png "$SHOTS/$1.png" || fail "no screenshot $1"; echo "$SHOTS/$1.png"; }
made_picture "$P0/p1.jpg" -size 1800x1200 plasma:fractal -seed 7 +noise Gaussian -level 10%,140% ||
  fail "no convert"
cp "$P0/p1.jpg" "$P0/p2.jpg" || fail "copy"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QS" set BrowseSortType 4 --as int >/dev/null || fail "qvsettings BrowseSortType"
"$HMDOC" edit-session "$P0/p2.jpg" --set ToneEnhancerExposure=1 --save settings >/dev/null || fail "edit-session"
# The mean grey level of the viewer's middle and its spread (a textured photo: large; the empty
# page: ~0).
grey() {
  set -- $(last_line "detail: view " | awk '{ print $4, $5, $6, $7 }')
  /usr/bin/python3 - "$SHOT" "$@" <<'PY'
import sys
from PIL import Image, ImageStat
shot = Image.open(sys.argv[1]).convert('L')
x, y, w, h = (int(v) for v in sys.argv[2:6])
stat = ImageStat.Stat(shot.crop((x + w // 4, y + h // 4, x + 3 * w // 4, y + 3 * h // 4)))
print(int(stat.mean[0]), int(stat.stddev[0]))
PY
}
# until NAME TEST: screenshots until the viewer shows a photo whose grey level g passes the test
# (a render reaches the screen a moment after its controller is installed), at most 30 s;
# prints the level.
until_grey() {
  ug_deadline=$(($(now_ms) + 30000))
  while :; do
    SHOT=$(shot "$1") || exit 1
    set -- "$1" "$2" $(grey)
    g=$3
    if /usr/bin/python3 -c "import sys; g, s = $3, $4; sys.exit(0 if s > 8 and ($2) else 1)"; then
      echo "$g"
      return 0
    fi
    [ "$(now_ms)" -lt "$ug_deadline" ] || fail "$1: the viewer's grey $g (spread $4) does not pass: $2"
    sleep 0.3
  done
}

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
open_detail p1.jpg
wait_trace "detail: loadCachedEntryIntoPreviewer $P0/p1.jpg" 60
asshot=$(until_grey 01_as_shot "g > 5") || exit 1
xdotool key Right || fail "xdotool Right"
wait_trace "detail: loadCachedEntryIntoPreviewer $P0/p2.jpg" 60
edited=$(until_grey 02_edited "g > 1.3 * $asshot") || exit 1
# The edited photo's figure: from its key to its controller installed (trace ms).
tk=$(grep -F "detail: keyRight $P0/p2.jpg" "$T/trace" | head -n 1 | awk '{ print $1 }')
ti=$(grep -F "detail: loadCachedEntryIntoPreviewer $P0/p2.jpg" "$T/trace" | head -n 1 | awk '{ print $1 }')
echo "edited: built and installed $((ti - tk)) ms after the key"
xdotool key Left || fail "xdotool Left"
wait_trace "detail: keyLeft $P0/p1.jpg" 30
back=$(until_grey 03_as_shot_again "abs(g - $asshot) <= 3") || exit 1
echo "viewer grey: as shot $asshot, exposure +1 $edited, back $back"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
