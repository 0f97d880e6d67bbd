#!/bin/sh
# Under an X server with a window manager: a warm grey photo (140, 128, 110) opened in the edit
# module; on the Effects tab "Color Enhancer" added from the picker, its Auto toggle clicked makes
# the photo neutral on the screen in one "edit: history" step; clicked again it gives the cast back;
# its grey dropper clicked on the photo makes that spot neutral, one "Gray Point" step.
# The screens are kept as <build>/screenshots/edit_effects_auto_colour_{start,auto,off,grey_point}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
F="$T/warm.png"
/usr/bin/convert -size 600x400 "xc:rgb(140,128,110)" "$F" || fail "no convert"
edit_started
set -- $rect
X0=$1 Y0=$2 W=$3 H=$4
MIDDLE="$((X0 + W / 4)) $((Y0 + H / 4)) $((W / 2)) $((H / 2))"
# cast SHOT: the spread of the middle's median channels on a new screenshot SHOT.
cast() {
  shot=$(screenshot "$1") || exit 1
  box_colour "$shot" $MIDDLE | awk '{ mx = $1; mn = $1; for (i = 2; i <= 3; ++i) { if ($i > mx) mx = $i; if ($i < mn) mn = $i } print mx - mn }'
}
START=$(cast edit_effects_auto_colour_start)
[ "$START" -ge 25 ] || fail "the photo shows no cast: $START"

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "vivid" "Color Enhancer"
steps=$(count_lines "edit: history ")
wait_trace "pane: button btnAutoColor " 30
click_traced "pane: button btnAutoColor"
deadline=$(($(now_ms) + 60000))
while :; do
  AUTO=$(cast edit_effects_auto_colour_auto)
  [ "$AUTO" -le 3 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "Auto left a cast of $AUTO levels"
  sleep 0.3
done
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] ||
  fail "Auto made $(($(count_lines "edit: history ") - steps)) history steps"
click_traced "pane: button btnAutoColor"
deadline=$(($(now_ms) + 60000))
while :; do
  OFF=$(cast edit_effects_auto_colour_off)
  [ "$OFF" -ge $((START - 3)) ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "Auto Off left a cast of $OFF levels, not $START"
  sleep 0.3
done
# The grey dropper clicked, then the photo's middle: that spot neutral, one step.
steps=$(count_lines "edit: history ")
click_traced "pane: button grayDropperButton"
sleep 0.5
xdotool mousemove $((X0 + W / 2)) $((Y0 + H / 2)) click 1 || fail "xdotool"
deadline=$(($(now_ms) + 60000))
while :; do
  PICKED=$(cast edit_effects_auto_colour_grey_point)
  [ "$PICKED" -le 3 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "the grey point left a cast of $PICKED levels"
  sleep 0.3
done
wait_trace "edit: history Gray Point" 30
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] ||
  fail "the grey point made $(($(count_lines "edit: history ") - steps)) history steps"
echo "cast $START -> auto $AUTO -> off $OFF -> grey point $PICKED"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
