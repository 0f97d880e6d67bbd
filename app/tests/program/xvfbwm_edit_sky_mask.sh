#!/bin/sh
# Under an X server with a window manager: a photo of a blue sky over dark ground opened in the edit
# module. Mask > Create Sky Mask makes the sky the layer's mask as one "Sky Mask" step; Mask > Show
# Mask then shows the mask in the view (the grey view, the mode a fresh start takes): white over
# the sky, which it shows, black over the ground, which it hides.
# The screens are kept as <build>/screenshots/edit_sky_mask_{menu,shown}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
mkdir -p "$T/photos" || fail "cannot make the folders"
F="$T/photos/sky.png"
/usr/bin/python3 -c 'import sys
from PIL import Image
im = Image.new("RGB", (600, 400))
px = im.load()
for y in range(400):
    for x in range(600):
        px[x, y] = (110 + y // 8, 160 + y // 10, 235) if y < 200 else (40, 60 + (x % 7), 30)
im.save(sys.argv[1])' "$F" || fail "no photo"

# The one-time notice that a mask is kept by a layered photo was seen.
QS=$(dirname "$VINTREL")/../tools/qvsettings/qvsettings
"$QS" set ShowQvPhotoCreationWarning false --as bool >/dev/null || fail "qvsettings ShowQvPhotoCreationWarning"
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
wait_trace "edit: menus File|Edit|Layer|Mask|Photo|Settings|View|Window|Help" 30
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "view: painted generation" 60
photo_rect

# mask_item TEXT: opens the Mask menu and clicks TEXT, which must be enabled.
mask_item() {
  edit_title Mask
  mi_shown=$(count_lines "edit: menu item Mask|$1 ")
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
  wait_more "$mi_shown" "edit: menu item Mask|$1 " 30
  last_line "edit: menu item Mask|$1 " | grep -q " enabled " || fail "$1 is disabled: $(last_line "edit: menu item Mask|$1 ")"
  edit_item Mask "$1"
  [ -z "${2:-}" ] || screenshot "$2" >/dev/null
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
}
mask_item "Create Sky Mask" edit_sky_mask_menu
wait_trace "edit: history Sky Mask" 60
mask_item "Show Mask"
# The mask in the photo's place: its upper half white, its lower half black.
set -- $rect
deadline=$(($(now_ms) + 30000))
while :; do
  shot=$(screenshot edit_sky_mask_shown)
  colours=$(/usr/bin/python3 -c 'import sys
from PIL import Image, ImageStat
x, y, w, h = map(int, sys.argv[2:6])
im = Image.open(sys.argv[1]).convert("RGB")
top = ImageStat.Stat(im.crop((x + w // 4, y + h // 8, x + 3 * w // 4, y + 3 * h // 8))).mean
low = ImageStat.Stat(im.crop((x + w // 4, y + 5 * h // 8, x + 3 * w // 4, y + 7 * h // 8))).mean
print(int(top[0]), int(top[2]), int(low[0]), int(low[1]))' "$shot" "$1" "$2" "$3" "$4")
  set -- $colours
  if [ "$1" -gt 200 ] && [ "$2" -gt 200 ] && [ "$3" -lt 55 ] && [ "$4" -lt 55 ]; then break; fi
  [ "$(now_ms)" -lt "$deadline" ] || fail "the view does not show the sky's mask (sky r b, ground r g: $colours)"
  set -- $rect
  sleep 0.2
done
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
