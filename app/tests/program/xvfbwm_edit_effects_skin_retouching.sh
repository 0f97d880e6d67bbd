#!/bin/sh
# Under an X server with a window manager: a photo of noisy skin on the left and noisy blue on the
# right opened in the edit module; on the Effects tab "Skin Retouching" added; its dropper clicked
# on the skin is one "edit: history" step; Smoothing, Blemishes and Shine typed as 100 (a step each)
# smooth the skin (its spread of levels falls) and leave the blue as it was; the keys in the range's field show the skin it
# takes (the skin light, the blue dark), and leaving the field shows the photo again.
# The screens are kept as <build>/screenshots/edit_effects_skin_{start,smooth,mask,back}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
F="$T/skin.png"
# The noise is of brightness alone (a noisy grey multiplied in), so each pixel keeps its colour.
/usr/bin/convert -size 300x400 "xc:rgb(230,175,142)" -size 300x400 "xc:rgb(44,66,208)" +append \
  \( -size 600x400 xc:gray85 -seed 3 -attenuate 1.2 +noise Gaussian -colorspace Gray -colorspace sRGB \) \
  -compose Multiply -composite "$F" || fail "no convert"
edit_started
set -- $rect
X0=$1 Y0=$2 W=$3 H=$4
SKIN="$((X0 + W / 8)) $((Y0 + H / 4)) $((W / 4)) $((H / 2))"
BLUE="$((X0 + W * 5 / 8)) $((Y0 + H / 4)) $((W / 4)) $((H / 2))"
shot=$(screenshot edit_effects_skin_start) || exit 1
SKIN0=$(box_spread "$shot" $SKIN) || fail "cannot sample $shot"
BLUE0=$(box_spread "$shot" $BLUE) || fail "cannot sample $shot"
[ "$SKIN0" -gt 10 ] || fail "the skin is not noisy: spread $SKIN0"

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "skin" "Skin Retouching"
sleep 1
steps=$(count_lines "edit: history ")
trace_mark
wait_trace "pane: button skinColorDropperButton " 30
click_traced "pane: button skinColorDropperButton"
sleep 0.5
xdotool mousemove "$((X0 + W / 4))" "$((Y0 + H / 2))" click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: history Skin Color" 60
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] || fail "the dropper made more than one step"

typed_step smoothingSlider 100 "Smoothing"
# Blemishes lift the dark specks, shine takes the bright ones down: with all three the skin is even.
typed_step blemishesSlider 100 "Blemishes"
typed_step shineSlider 100 "Shine"
deadline=$(($(now_ms) + 60000))
while :; do
  shot=$(screenshot edit_effects_skin_smooth) || exit 1
  SKIN1=$(box_spread "$shot" $SKIN) || fail "cannot sample $shot"
  [ "$SKIN1" -le $((SKIN0 * 2 / 3)) ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "smoothing 100: the skin's spread stays $SKIN1 (from $SKIN0)"
  sleep 0.3
done
BLUE1=$(box_spread "$shot" $BLUE) || fail "cannot sample $shot"
[ $((BLUE0 - BLUE1)) -le 1 ] && [ $((BLUE1 - BLUE0)) -le 1 ] || fail "the blue changed: spread $BLUE0 -> $BLUE1"

# The range's field takes the keys: the skin mask is shown.
wait_trace "pane: edit skinColorRangeSlider " 30
click_traced "pane: edit skinColorRangeSlider"
deadline=$(($(now_ms) + 60000))
while :; do
  MASK_SKIN=$(grey edit_effects_skin_mask $SKIN) || exit 1
  MASK_BLUE=$(grey edit_effects_skin_mask $BLUE) || exit 1
  [ "$MASK_SKIN" -gt 180 ] && [ "$MASK_BLUE" -lt 40 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "no skin mask shown: skin $MASK_SKIN, blue $MASK_BLUE"
  sleep 0.3
done
xdotool mousemove $((X0 + W / 2)) $((Y0 + H + 30)) click 1 || fail "xdotool"
deadline=$(($(now_ms) + 60000))
while :; do
  shot=$(screenshot edit_effects_skin_back) || exit 1
  BACK=$(box_spread "$shot" $BLUE) || fail "cannot sample $shot"
  [ $((BLUE0 - BACK)) -le 1 ] && [ $((BACK - BLUE0)) -le 1 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "leaving the field left the mask shown"
  sleep 0.3
done
echo "skin spread $SKIN0 -> $SKIN1, blue $BLUE0 -> $BLUE1; mask skin $MASK_SKIN blue $MASK_BLUE"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
