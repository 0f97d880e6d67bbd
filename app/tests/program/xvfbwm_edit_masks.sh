#!/bin/sh
# Under an X server with a window manager: a layered file whose top layer has a layer mask (qvstack
# compose writes masks.psd: a grey base, a red layer hidden on its left third by its mask) opens
# with that mask in the top layer's pane. Ctrl+I inverts it (one "Invert Mask" step: the red shows
# on the left third only), Mask > Show Mask shows it grey and hides it again, the bottom layer
# picked in the panel gets a mask from Mask > Create Luminosity Mask; Ctrl+Z twice brings back
# the file's mask and the unmasked base; the panel's Fill button adds a white colour-fill layer
# above the base, which Ctrl+Z takes away. The screens are kept as
# <build>/screenshots/edit_masks_{open,inverted,shown,luminosity,undone,fill}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
QV=$(dirname "$VINTREL")/../tools/qvstack/qvstack
[ -x "$QV" ] || fail "no $QV (build qvstack)"
/usr/bin/convert -size 600x400 xc:gray50 "$T/gray.png" || fail "no convert"
/usr/bin/convert -size 600x400 xc:red "$T/red.png" || fail "no convert"
/usr/bin/convert -size 600x400 xc:white -fill black -draw "rectangle 0,0 199,399" "$T/mask.png" || fail "no convert"
F="$T/masks.psd"
"$QV" compose --size 600x400 --layer "$T/gray.png" --layer "$T/red.png:mask=$T/mask.png" --depth 8 --out "$F" \
  >/dev/null || fail "qvstack compose"
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
# The masks top first: the file's (two thirds white: a mean of 170) and none on the base.
wait_trace "edit: layer masks 170|-" 60

# masks: the newest masks line; wait_masks TEXT waits for it to read TEXT.
masks() { grep -aF "edit: layer masks " "$T/trace" | tail -n 1 | sed 's/.*edit: layer masks //'; }
wait_masks() {
  wm_deadline=$(($(now_ms) + 30000))
  until [ "$(masks)" = "$1" ]; do
    kill -0 "$P" 2>/dev/null || fail "the program ended while waiting for the masks $1"
    [ "$(now_ms)" -lt "$wm_deadline" ] || fail "the masks are $(masks), not $1"
    sleep 0.05
  done
}
# red_share SHOT X0 X1 [white]: the share (per mille) of pure-ish red (or near-white) pixels in
# the columns X0-X1 of the middle row band of the screen (the photo fills its middle).
red_share() {
  /usr/bin/python3 -c 'import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
x0, x1 = int(sys.argv[2]), int(sys.argv[3])
white = len(sys.argv) > 4
h = im.size[1]
px = [im.getpixel((x, y)) for x in range(x0, x1, 4) for y in range(h // 3, 2 * h // 3, 8)]
hit = (lambda r, g, b: min(r, g, b) > 230) if white else (lambda r, g, b: r > 180 and g < 80 and b < 80)
print(sum(1 for p in px if hit(*p)) * 1000 // len(px))' "$@"
}
# shot_until NAME X0 X1 OP SHARE: retakes the screenshot NAME until the red share of the
# columns X0-X1 compares as asked (the preview is drawn after the change is traced), 20 s at most.
shot_until() {
  su_deadline=$(($(now_ms) + 20000))
  while :; do
    SHOT=$(screenshot "$1")
    SHARE=$(red_share "$SHOT" "$2" "$3")
    [ "$SHARE" "$4" "$5" ] && return 0
    [ "$(now_ms)" -lt "$su_deadline" ] || return 1
    sleep 0.2
  done
}
sleep 0.5
open_shot=$(screenshot edit_masks_open)

# The photo's place on the screen: where the red starts and ends on the middle row of the first
# screen (the red covers its right two thirds).
set -- $(/usr/bin/python3 -c 'import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
y = im.size[1] // 2
xs = [x for x in range(im.size[0]) if (lambda p: p[0] > 180 and p[1] < 80 and p[2] < 80)(im.getpixel((x, y)))]
print(min(xs), max(xs)) if xs else print(0, 0)' "$open_shot")
RED0=$1
RED1=$2
[ "$RED1" -gt "$RED0" ] || fail "no red on the first screen"
# The photo's left edge: the red begins a third of the way in.
WIDTH=$(((RED1 - RED0) * 3 / 2))
LEFT=$((RED1 - WIDTH))
[ "$(red_share "$open_shot" $((LEFT + 10)) $((RED0 - 10)))" -lt 50 ] || fail "the file's mask does not hide the left third"

xdotool key ctrl+i || fail "xdotool"
# A Photoshop file keeps its masks' pixels as a layered photo of its own: the one-time notice is
# answered with its default button.
wait_window 30 --onlyvisible --pid "$P" --name '^Creating Layered Photo$' >/dev/null || fail "no layered-photo notice"
xdotool key Return || fail "xdotool"
wait_trace "edit: history Invert Mask" 30
wait_masks "85|-"
shot_until edit_masks_inverted $((LEFT + 10)) $((RED0 - 10)) -gt 900 ||
  fail "the inverted mask does not show the left third ($SHARE)"
[ "$(red_share "$SHOT" $((RED0 + 10)) $((RED1 - 10)))" -lt 50 ] || fail "the inverted mask still shows the right"

# menu_entry MENU TEXT: opens the bar's MENU and clicks its entry TEXT (enabled).
menu_entry() {
  wait_trace "edit: menu title $1 " 30
  set -- "$1" "$2" $(grep -aF "edit: menu title $1 " "$T/trace" | tail -n 1 | sed "s/.*edit: menu title $1 //")
  me_n=$(grep -caF "edit: menu item $1|$2 " "$T/trace")
  xdotool mousemove --sync $(($3 + $5 / 2)) $(($4 + $6 / 2)) click 1 || fail "xdotool"
  me_deadline=$(($(now_ms) + 30000))
  until [ "$(grep -caF "edit: menu item $1|$2 " "$T/trace")" -gt "$me_n" ]; do
    [ "$(now_ms)" -lt "$me_deadline" ] || fail "the $1 menu did not show $2"
    sleep 0.05
  done
  me_line=$(grep -aF "edit: menu item $1|$2 " "$T/trace" | tail -n 1 | sed "s/.*edit: menu item $1|$2 //")
  echo "$me_line" | grep -q " enabled" || fail "$1 > $2 is disabled"
  set -- $me_line
  xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
}

# The mask shown grey (Mask > Show Mask): no red anywhere; the entry again brings the photo back.
menu_entry Mask "Show Mask"
wait_trace "edit: mask view cmSG" 30
shot_until edit_masks_shown $((LEFT + 10)) $((RED1 - 10)) -lt 20 || fail "the grey mask view still shows red ($SHARE)"
grep -aF "edit: menu item Mask|Show Mask " "$T/trace" | tail -n 1 | grep -q " unchecked" ||
  fail "Show Mask was checked before it was picked"
menu_entry Mask "Show Mask"
grep -aF "edit: menu item Mask|Show Mask " "$T/trace" | tail -n 1 | grep -q " checked" || fail "Show Mask is not checked"
wait_trace "edit: mask view cmSN" 30

# The base layer (the panel's second pane) picked, then Mask > Create Luminosity Mask.
wait_trace "edit: layer pane 1 " 30
set -- $(grep -aE "edit: layer pane 1 " "$T/trace" | tail -n 1 | sed "s/.*edit: layer pane 1 //")
xdotool mousemove --sync $(($1 + 12)) $(($2 + 8)) click 1 || fail "xdotool"
wait_trace "edit: layers Layer 2:Normal:100:1|Layer 1:Normal:100:1 target 1" 30
menu_entry Mask "Create Luminosity Mask"
wait_trace "edit: history Luminosity Mask" 30
lum=$(masks | cut -d'|' -f2)
[ "$lum" != "-" ] && [ "$lum" -gt 60 ] && [ "$lum" -lt 200 ] || fail "the base's luminosity mask has a mean of $lum"
sleep 0.5
screenshot edit_masks_luminosity >/dev/null

# Ctrl+Z twice: the luminosity mask, then the inversion.
xdotool key ctrl+z || fail "xdotool"
wait_masks "85|-"
xdotool key ctrl+z || fail "xdotool"
wait_masks "170|-"
shot_until edit_masks_undone $((RED0 + 10)) $((RED1 - 10)) -gt 900 ||
  fail "after the undos the right is not red again ($SHARE)"
[ "$(red_share "$SHOT" $((LEFT + 10)) $((RED0 - 10)))" -lt 50 ] || fail "after the undos the left third is not hidden again"

# The panel's Fill button with the base the target: the colour dialog's white accepted makes a
# colour-fill layer above the base, under the red layer (white where the red is masked out);
# Ctrl+Z takes it away.
wait_trace "edit: layer button colorFillLayerButton " 30
set -- $(grep -aF "edit: layer button colorFillLayerButton " "$T/trace" | tail -n 1 | sed "s/.*colorFillLayerButton //")
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
wait_window 30 --onlyvisible --pid "$P" --name 'Color' >/dev/null || fail "no colour dialog"
sleep 0.3
xdotool key Return || fail "xdotool"
wait_trace "edit: history Color Fill" 30
wait_trace "edit: layers Layer 2:Normal:100:1|Color Fill:Normal:100:1|Layer 1:Normal:100:1" 30
fill_deadline=$(($(now_ms) + 20000))
until [ "$(red_share "$(screenshot edit_masks_fill)" $((LEFT + 10)) $((RED0 - 10)) white)" -gt 900 ]; do
  [ "$(now_ms)" -lt "$fill_deadline" ] || fail "the white fill does not show where the red layer is masked out"
  sleep 0.2
done
[ "$(red_share "$SCREENSHOTS/edit_masks_fill.png" $((RED0 + 10)) $((RED1 - 10)))" -gt 900 ] || fail "the fill covers the red layer"
xdotool key ctrl+z || fail "xdotool"
wait_trace "edit: layers Layer 2:Normal:100:1|Layer 1:Normal:100:1 target" 30
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
