#!/bin/sh
# Under an X server with a window manager: a filter plug-in's descriptor in the plug-in folder
# shows in the edit module's Layer > Filters menu under its category; choosing "Invert All" on an
# open photo runs it through the filter emulator, adds one layer above the photo's own as one
# history step named after the filter, and the preview shows the photo inverted. The screens are
# kept as <build>/screenshots/edit_filter_{menu,done}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
F="$T/flat.png"
/usr/bin/convert -size 600x400 'xc:rgb(200,60,30)' "$F" || fail "no convert"
# item MENU TEXT: sets X Y to the middle of the entry TEXT of the shown menu MENU.
item() {
  wait_trace "edit: menu item $1|$2 " 30
  set -- $(grep -F -- "edit: menu item $1|$2 " "$T/trace" | tail -n 1 | sed "s/.*edit: menu item $1|$2 //")
  X=$(($1 + $3 / 2))
  Y=$(($2 + $4 / 2))
}
title() {
  wait_trace "edit: menu title $1 " 30
  set -- $(grep -F -- "edit: menu title $1 " "$T/trace" | tail -n 1 | sed "s/.*edit: menu title $1 //")
  X=$(($1 + $3 / 2))
  Y=$(($2 + $4 / 2))
}
# colour SHOT X Y: the screen's colour at X Y as "R G B".
colour() {
  /usr/bin/python3 -c 'import sys
from PIL import Image
print(*Image.open(sys.argv[1]).convert("RGB").getpixel((int(sys.argv[2]), int(sys.argv[3]))))' "$1" "$2" "$3"
}
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
wait_trace "edit: menus File|Edit|Layer|Photo|Settings|View|Window|Help" 30
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
# The plug-in folder the edit module made; the Filters menu reads it when it first opens.
PLUGS=$(find "$ZELK_HOME" -type d -name PhotoshopPlugins | head -n 1)
[ -n "$PLUGS" ] || fail "no plug-in folder under $ZELK_HOME"
echo '{"name": "Invert All", "category": "Tests", "runs_in_process": false, "action": "invert"}' >"$PLUGS/invert.qvfilter"
# The photo's middle on the screen, from the view's trace.
rect=$(grep -a "view: painted generation" "$T/trace" | sed 's/.* rect //' | awk '{ print $3 * $4, $0 }' | sort -n | tail -n 1 | cut -d' ' -f2-)
[ -n "$rect" ] || fail "no photo rectangle in the view's trace"
set -- $rect
MX=$(($1 + $3 / 2))
MY=$(($2 + $4 / 2))
before=$(colour "$(screenshot edit_filter_before)" $MX $MY)

title Layer
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
item Layer Filters
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
item Filters Tests
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
item Tests "Invert All"
screenshot edit_filter_menu >/dev/null
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_trace "edit: history Invert All" 60
wait_trace "edit: layers flat.png 2:Normal:100:1|flat.png:Normal:100:1 target 0" 30
# The preview repaints with the new layer on top: wait for the photo's middle to change.
deadline=$(($(now_ms) + 90000))
while :; do
  shot=$(screenshot edit_filter_done)
  after=$(colour "$shot" $MX $MY)
  [ "$after" != "$before" ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "the photo did not change ($before)"
  sleep 0.2
done
sleep 1
after=$(colour "$(screenshot edit_filter_done)" $MX $MY)
/usr/bin/python3 -c 'import sys
b = list(map(int, sys.argv[1].split())); a = list(map(int, sys.argv[2].split()))
worst = max(abs((255 - x) - y) for x, y in zip(b, a))
sys.exit(0 if worst <= 16 else 1)' "$before" "$after" || fail "the photo is not inverted: $before -> $after"
stop
