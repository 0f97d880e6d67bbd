#!/bin/sh
# Under an X server with a window manager: a grey photo full of fine noise opened in the edit
# module; on the Local tab the Add button adds an adjustment layer; its Noise typed as -100 smooths
# the noise on the screen, Ctrl+Z takes it back; its Structure typed as 100 coarsens it. The
# screens are kept as <build>/screenshots/edit_local_detail_{added,noise,undone,structure}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
F="$T/noisy.png"
/usr/bin/convert -size 600x400 xc:gray40 -attenuate 0.5 +noise Gaussian -colorspace Gray "$F" || fail "no convert"
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
wait_trace "view: painted generation" 60
photo_rect
set -- $rect
BOX="$1 $2 $3 $4"
OUTSIDE="$(($1 - 60)) $(($2 + 20))"

# spread NAME: the spread of grey levels in the middle of the photo on a new screenshot NAME.
spread() {
  sp_shot=$(screenshot "$1") || exit 1
  box_spread "$sp_shot" $BOX
}
# wait_spread NAME below|above LEVEL: retakes NAME until the spread is below (above) LEVEL; SPREAD
# is its last value.
wait_spread() {
  ws_deadline=$(($(now_ms) + 60000))
  while :; do
    SPREAD=$(spread "$1") || exit 1
    if [ "$2" = below ]; then [ "$SPREAD" -lt "$3" ] && return 0; else [ "$SPREAD" -gt "$3" ] && return 0; fi
    [ "$(now_ms)" -lt "$ws_deadline" ] || fail "$1: the spread stays at $SPREAD, not $2 $3"
    sleep 0.2
  done
}
# type_into PLACE TEXT: TEXT typed into the field traced as PLACE, then Return.
type_into() {
  click_traced "$1"
  xdotool key ctrl+a || fail "xdotool key"
  xdotool type --delay 40 -- "$2" || fail "xdotool type"
  xdotool key Return || fail "xdotool key"
}

sleep 0.5
click_traced "edit: tab Local"
wait_trace "edit: tab selected Local " 30
wait_trace "edit: add adjustment button" 30
click_traced "edit: add adjustment button"
wait_trace "edit: history Add Adjustment" 30
wait_trace "pane: edit noiseSlider" 30
sleep 0.5
BEFORE=$(spread edit_local_detail_added) || exit 1
[ "$BEFORE" -ge 8 ] || fail "the photo shows no noise to work on (spread $BEFORE)"

# Noise -100: the noise smoothed, one step.
type_into "pane: edit noiseSlider" "-100"
wait_trace "edit: history " 30
wait_spread edit_local_detail_noise below $((BEFORE * 6 / 10))

# Undone: the noise back.
xdotool windowactivate --sync "$win" 2>/dev/null
hand_tool_picked
xdotool mousemove $OUTSIDE click 1 || fail "xdotool"
sleep 0.3
xdotool key ctrl+z || fail "xdotool"
wait_spread edit_local_detail_undone above $((BEFORE * 9 / 10))

# Structure 100: the noise's local contrast raised.
wait_trace "pane: edit sliderClarity" 30
type_into "pane: edit sliderClarity" "100"
wait_spread edit_local_detail_structure above $((BEFORE * 12 / 10))
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
