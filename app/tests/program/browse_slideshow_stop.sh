#!/bin/sh
# Under an X server with a window manager: a slideshow stopped in the middle of a fade leaves the
# single-photo view loading as before. Four JPEGs of one colour each, one-second slides with
# fades: F5 in the single-photo view, Escape at the third frame of the first fade ("slideshow:
# stop", "fullscreen: off", the single-photo view back as it was, on the incoming photo), then the
# photo after it (Right) is drawn from its fit preview or, preloaded, its whole picture ("detail:
# fitReady") and shows its colour; the grid never came back in between. Screens in <build>/screenshots/browse_slideshow_stop/.
. "$(dirname "$0")/lib.sh"
slideshow_fresh browse_slideshow_stop

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
open_detail blue.jpg
wait_trace "detail: fitReady " 30
xdotool key F5 || fail "xdotool F5"
wait_trace "slideshow: start" 30
wait_trace "slideshow: fade 3 " 60
xdotool key Escape
wait_trace "slideshow: stop" 30
wait_trace "fullscreen: off" 30
shot 00_stopped >/dev/null
stopped=$(grep -anF "slideshow: stop" "$T/trace" | head -n 1 | cut -d: -f1)
# The photo after the one the fade was bringing in, stepped to in the single-photo view.
ready=$(count_lines "detail: fitReady ")
selections=$(count_lines "browse: selection ")
xdotool key Right || fail "xdotool Right"
wait_more "$selections" "browse: selection " 30
deadline=$(($(now_ms) + 30000))
until grep -F "detail: fitReady " "$T/trace" | tail -n +$((ready + 1)) | grep -q "/red.jpg\$" &&
  grep -E "detail: loadImagePreviewer type [45] " "$T/trace" | grep -q "/red.jpg\$"; do
  kill -0 "$P" 2>/dev/null || fail "the program ended before the next photo was drawn"
  [ "$(now_ms)" -lt "$deadline" ] || fail "the next photo was not drawn from its fit preview: $(last_line 'detail: ')"
  sleep 0.1
done
tail -n +"$stopped" "$T/trace" | grep -aqE "browse: (switch|view) grid" &&
  fail "Escape from the slideshow took the single-photo view back to the grid"
SHOT=$(shot 01_next)
/usr/bin/python3 - "$SHOT" <<'PY' || fail "the next photo is not shown in red"
import sys
from PIL import Image
# The single-photo view's red picture: far more red pixels than the strip's red cell holds.
shot = Image.open(sys.argv[1]).convert('RGB')
red = sum(1 for r, g, b in shot.getdata() if r > 200 and g < 60 and b < 60)
print('red pixels: %d' % red)
sys.exit(0 if red > 100000 else 1)
PY
stop TERM
[ "$STATUS" = 0 ] || fail "the program ended with $STATUS"
echo "browse_slideshow_stop: ok"
