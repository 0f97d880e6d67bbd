#!/bin/sh
# Under an X server with a window manager: a raw opened in the edit module; Window > Full Screen
# Preview puts the developed photo alone on the whole screen ("fullscreen: on"), Escape gives the
# module back ("fullscreen: off") with its photo. The screens are kept as
# <build>/screenshots/edit_fullscreen_preview_{menu,on,off}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
mkdir -p "$T/photos" || fail "cannot make the folder"
F="$T/photos/chart.dng"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$F" --size 600x400 --fill chart >/dev/null || fail "dnggen"
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
wait_trace "edit: menus File|Edit|Layer|Mask|Photo|Settings|View|Window|Help" 30
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "view: painted generation" 60
photo_rect
until_mean edit_fullscreen_preview_start 60 '[ "$MEAN" -gt 5 ]'
SHOWN=$MEAN

edit_title Window
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
edit_item Window "Full Screen Preview"
screenshot edit_fullscreen_preview_menu >/dev/null
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
wait_trace "fullscreen: on " 30
# The preview covers the screen: its rectangle is the screen's. It is traced as it is shown and
# again once the window manager has placed it (a loaded machine shows the first size a while).
SCREEN=$(xdotool getdisplaygeometry | tr ' ' x)
fs_deadline=$(($(now_ms) + 30000))
while :; do
  set -- $(last_line "fullscreen: on " | sed 's/.*fullscreen: on //')
  [ "$3x$4" != "$SCREEN" ] || break
  [ "$(now_ms)" -lt "$fs_deadline" ] || fail "the full-screen preview is $3x$4, the screen $SCREEN"
  sleep 0.1
done
sleep 0.5
SHOT=$(screenshot edit_fullscreen_preview_on)
/usr/bin/python3 -c 'import sys
from PIL import Image, ImageStat
im = Image.open(sys.argv[1]).convert("L")
w, h = im.size
sys.exit(0 if ImageStat.Stat(im.crop((w // 4, h // 4, 3 * w // 4, 3 * h // 4))).mean[0] > 5 else 1)' "$SHOT" ||
  fail "the full-screen preview shows no photo"
xdotool key Escape || fail "xdotool"
wait_trace "fullscreen: off" 30
until_mean edit_fullscreen_preview_off 60 '[ "$MEAN" -gt $((SHOWN - 6)) ] && [ "$MEAN" -lt $((SHOWN + 6)) ]'
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
