#!/bin/sh
# Under an X server with a window manager: a six-patch chart (red, green, blue / cyan, magenta,
# yellow) opened in the edit module; on the Effects tab "Black & White" added from the picker
# shows every drawn pixel of the photo grey; its Red response typed as 50 brightens the red patch
# by more than any other and leaves the blue patch; the change is one "edit: history" step, and
# one Ctrl+Z takes it back on the screen; "Color Enhancer" added after the black and white is
# undone, its Temperature warms the photo.
# The screens are kept as <build>/screenshots/edit_effects_colour_{start,grey,red,undo,again,warm}.png.
. "$(dirname "$0")/lib.sh"
patches_in_edit
# levels SHOT: the grey level of each patch on the screenshot SHOT, in patch order.
levels() {
  for n in 0 1 2 3 4 5; do box_colour "$SCREENSHOTS/$1.png" $(patch $n) | awk '{ printf "%d ", ($1 + $2 + $3) / 3 }'; done
}
# colourless SHOT: the largest difference between two channels of a pixel of the photo on SHOT
# (3 pixels in from its edges).
colourless() {
  /usr/bin/python3 -c 'import sys
from PIL import Image
x, y, w, h = map(int, sys.argv[2:6])
im = Image.open(sys.argv[1]).convert("RGB").crop((x + 3, y + 3, x + w - 3, y + h - 3))
print(max(max(p) - min(p) for p in im.getdata()))' "$SCREENSHOTS/$1.png" $X0 $Y0 $W $H
}
screenshot edit_effects_colour_start >/dev/null
[ "$(colourless edit_effects_colour_start)" -gt 100 ] || fail "the chart is not in colour"

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "black" "Black & White"
deadline=$(($(now_ms) + 60000))
while :; do
  screenshot edit_effects_colour_grey >/dev/null
  SPREAD=$(colourless edit_effects_colour_grey)
  [ "$SPREAD" -le 3 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "the photo is not grey: a pixel's channels $SPREAD apart"
  sleep 0.3
done
GREY=$(levels edit_effects_colour_grey)

typed_step redSlider 50 "Red "
deadline=$(($(now_ms) + 60000))
while :; do
  screenshot edit_effects_colour_red >/dev/null
  RED=$(levels edit_effects_colour_red)
  # The red patch up by more than any other, the blue within 2 levels.
  verdict=$(echo "$GREY $RED" | awk '{ for (i = 1; i <= 6; ++i) d[i] = $(i + 6) - $i
    best = 1; for (i = 2; i <= 6; ++i) if (d[i] >= d[1]) best = 0
    blue = d[3] < 0 ? -d[3] : d[3]
    print (d[1] > 5 && best && blue <= 2) ? "ok" : "no" }')
  [ "$verdict" = ok ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "red 50: the patches went from $GREY to $RED"
  sleep 0.3
done
[ "$(colourless edit_effects_colour_red)" -le 3 ] || fail "red 50 left colour on the photo"

xdotool mousemove $((X0 + W / 2)) $((Y0 + H + 30)) click 1 || fail "xdotool"
sleep 0.3
xdotool key ctrl+z || fail "xdotool ctrl+z"
deadline=$(($(now_ms) + 60000))
while :; do
  screenshot edit_effects_colour_undo >/dev/null
  BACK=$(levels edit_effects_colour_undo)
  same=$(echo "$GREY $BACK" | awk '{ for (i = 1; i <= 6; ++i) { d = $(i + 6) - $i; if (d > 2 || d < -2) { print "no"; exit } } print "ok" }')
  [ "$same" = ok ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "undo left the patches at $BACK, not $GREY"
  sleep 0.3
done
# One more Ctrl+Z takes the black and white away; "Color Enhancer" added, its Temperature typed as
# 100 warms the cyan patch (more red against its blue), one step.
xdotool key ctrl+z || fail "xdotool ctrl+z"
deadline=$(($(now_ms) + 60000))
until screenshot edit_effects_colour_again >/dev/null && [ "$(colourless edit_effects_colour_again)" -gt 100 ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the second undo left the photo grey"
  sleep 0.3
done
warmth() { box_colour "$SCREENSHOTS/$1.png" $(patch 3) | awk '{ print $1 - $3 }'; }
COOL=$(warmth edit_effects_colour_again)
add_effect "vivid" "Color Enhancer"
typed_step temperatureSlider 100 "Temperature "
deadline=$(($(now_ms) + 60000))
while :; do
  screenshot edit_effects_colour_warm >/dev/null
  WARM=$(warmth edit_effects_colour_warm)
  [ "$WARM" -gt $((COOL + 10)) ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "temperature 100: the cyan patch's red less blue stays at $WARM (was $COOL)"
  sleep 0.3
done
echo "grey patches $GREY; red 50: $RED; undone: $BACK; cyan red-blue $COOL -> $WARM"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
