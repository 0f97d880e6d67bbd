#!/bin/sh
# Under an X server with a window manager: a raw opened in the edit module puts the edit menus on
# the window's bar (File, Edit, Layer, Mask, Photo, Settings, View, Window, Help); the Layer menu opens
# with its entries as the one-layer photo allows them, and View > Preview Background Color > White
# turns the preview's background white on the screen; soft proofing with a printer's profile
# picked from View changes the photo and its key turns it back; Ctrl+J duplicates the layer and Ctrl+Z takes
# the copy back. The screens are kept as
# <build>/screenshots/edit_menus_layer.png and edit_menus_white.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
F="$T/c.dng"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$F" --size 600x400 >/dev/null || fail "dnggen"
# white SHOT: the share of the screen's pixels that are pure white, in per mille.
white() {
  /usr/bin/python3 -c 'import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
px = im.getdata()
print(sum(1 for p in px if p == (255, 255, 255)) * 1000 // len(px))' "$1"
}
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
wait_trace "edit: menus File|Edit|Layer|Mask|Photo|Settings|View|Window|Help" 30
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
before=$(white "$(screenshot edit_menus_before)")

edit_title Layer
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
edit_item Layer "Duplicate Layer"
grep -qF "edit: menu item Layer|Duplicate Layer " "$T/trace" || fail "no Duplicate Layer entry"
grep -F "edit: menu item Layer|Merge Down " "$T/trace" | tail -n 1 | grep -q " disabled " ||
  fail "Merge Down is enabled on a photo of one layer"
grep -F "edit: menu item Layer|Duplicate Layer " "$T/trace" | tail -n 1 | grep -q " enabled " ||
  fail "Duplicate Layer is disabled"
screenshot edit_menus_layer >/dev/null
xdotool key Escape || fail "xdotool"

edit_title View
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
edit_item View "Preview Background Color"
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
edit_item "Preview Background Color" White
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
# The preview repaints on its background: wait for the screen to change, generously bounded.
deadline=$(($(now_ms) + 20000))
while :; do
  after=$(white "$(screenshot edit_menus_white)")
  [ "$after" -gt $((before + 100)) ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "the background did not turn white ($before -> $after per mille white)"
  sleep 0.2
done
# Soft proofing from View: a printer's profile chosen in Profiles, then Enable Soft Proofing,
# changes the photo on the screen; its key turns it off and the photo is as it was.
# changed A B: per mille of the photo's pixels that differ by more than 2 between two screens.
changed() {
  /usr/bin/python3 -c 'import sys
from PIL import Image, ImageChops
x, y, w, h = map(int, sys.argv[3:7])
box = (x + 4, y + 4, x + w - 4, y + h - 4)
a = Image.open(sys.argv[1]).convert("RGB").crop(box)
b = Image.open(sys.argv[2]).convert("RGB").crop(box)
d = ImageChops.difference(a, b).getdata()
print(sum(1 for p in d if max(p) > 2) * 1000 // len(d))' "$1" "$2" $rect
}
rect=$(grep -a "view: painted generation" "$T/trace" | sed 's/.* rect //' | awk '{ print $3 * $4, $0 }' | sort -n | tail -n 1 | cut -d' ' -f2-)
[ -n "$rect" ] || fail "no photo rectangle in the view's trace"
plain=$(screenshot edit_menus_unproofed)
edit_title View
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
edit_item View Profiles
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
edit_item Profiles "Artifex CMYK SWOP Profile"
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
edit_title View
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
edit_item View "Enable Soft Proofing"
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
# screen_until NAME TEST...: screenshots NAME until the photo compared with the unproofed one
# passes TEST (on $CHANGED, the per mille changed), generously bounded.
screen_until() {
  su_name=$1
  shift
  su_deadline=$(($(now_ms) + 20000))
  while :; do
    CHANGED=$(changed "$plain" "$(screenshot "$su_name")")
    [ "$CHANGED" "$@" ] && return 0
    [ "$(now_ms)" -lt "$su_deadline" ] || return 1
    sleep 0.2
  done
}
screen_until edit_menus_proofed -gt 200 || fail "soft proofing did not change the photo ($CHANGED per mille)"
xdotool key ctrl+shift+y || fail "xdotool"
screen_until edit_menus_proof_off -eq 0 || fail "the photo is not as before once soft proofing is off ($CHANGED per mille)"

# The menus' keys: Ctrl+J duplicates the layer (Layer menu), Ctrl+Z takes it back (Edit menu).
layers() { grep -F "edit: layers " "$T/trace" | tail -n 1 | sed 's/.*edit: layers //; s/ target.*//' | awk -F'|' '{ print NF }'; }
one=$(layers)
xdotool key ctrl+j || fail "xdotool"
# A raw becomes a layered photo: the warning is answered with its default, Add Layer.
wait_window 30 --onlyvisible --name "Creating Layered Photo" >/dev/null || fail "no layered-photo warning"
xdotool key Return || fail "xdotool"
deadline=$(($(now_ms) + 30000))
until [ "$(layers)" = $((one + 1)) ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "Ctrl+J did not duplicate the layer ($(layers) layers)"
  sleep 0.05
done
screenshot edit_menus_duplicated >/dev/null
xdotool key ctrl+z || fail "xdotool"
deadline=$(($(now_ms) + 30000))
until [ "$(layers)" = "$one" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "Ctrl+Z did not undo the duplicate ($(layers) layers)"
  sleep 0.05
done
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
