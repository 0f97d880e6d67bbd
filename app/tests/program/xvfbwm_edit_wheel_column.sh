#!/bin/sh
# Under an X server with a window manager: a photo opened in the edit module; the mouse wheel over
# the Develop column's Shadows slider, which has not been clicked, scrolls the column (the slider's
# track moves up the screen) and changes no slider (every traced handle stays where it was, no
# history step); scrolled back, a click on the Shadows handle gives the slider the focus, and the
# wheel then moves that slider (its handle moves, one step or more in the history). The screens are
# kept as <build>/screenshots/edit_wheel_{start,scrolled,focused}.png.
. "$(dirname "$0")/lib.sh"
grey_in_edit 110
wait_trace "pane: track shadowsSlider " 60
sleep 1
screenshot edit_wheel_start >/dev/null

# handles: every traced slider's name and handle offset in its track, as last traced.
handles() {
  for hs_name in exposureSlider temperatureSlider shadowsSlider sliderClarity; do
    last_line "pane: track $hs_name " | awk -v n="$hs_name" '{ print n, $10 }'
  done
}
track_y() { last_line "pane: track shadowsSlider " | awk '{ print $6 }'; }

set -- $(last_line "pane: track shadowsSlider ")
HX=$(($5 + ${10})) HY=$(($6 + ${11}))
START_Y=$6
BEFORE=$(handles)
STEPS=$(count_lines "edit: history ")
echo "handles before: $BEFORE"

# Five notches down over the unclicked slider: the column scrolls.
xdotool mousemove --sync "$HX" "$HY" || fail "xdotool"
moved=$(count_lines "pane: track shadowsSlider ")
xdotool click --repeat 5 --delay 150 5 || fail "xdotool wheel"
wait_more "$moved" "pane: track shadowsSlider " 30
deadline=$(($(now_ms) + 20000))
until [ "$(track_y)" -lt $((START_Y - 20)) ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the column did not scroll under the wheel (the track at $(track_y), from $START_Y)"
  sleep 0.2
done
sleep 1
screenshot edit_wheel_scrolled >/dev/null
AFTER=$(handles)
echo "handles after the wheel: $AFTER; the track from $START_Y to $(track_y)"
[ "$AFTER" = "$BEFORE" ] || fail "the wheel over the column moved a slider: $BEFORE -> $AFTER"
[ "$(count_lines "edit: history ")" -eq "$STEPS" ] || fail "the wheel over the column made a history step: $(last_line "edit: history ")"

# Back up over the same place (still no slider clicked), until the track is where it was.
deadline=$(($(now_ms) + 30000))
until [ "$(track_y)" -ge "$START_Y" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the column did not scroll back (the track at $(track_y))"
  xdotool click 4 || fail "xdotool wheel"
  sleep 0.2
done
sleep 0.5
[ "$(handles)" = "$BEFORE" ] || fail "scrolling back moved a slider: $(handles)"

# A click on the Shadows handle gives it the focus; the wheel then moves it.
set -- $(last_line "pane: track shadowsSlider ")
HX=$(($5 + ${10})) HY=$(($6 + ${11}))
xdotool mousemove --sync "$HX" "$HY" click 1 || fail "xdotool"
sleep 0.5
STEPS=$(count_lines "edit: history ")
HANDLE=$(last_line "pane: track shadowsSlider " | awk '{ print $10 }')
xdotool click --repeat 3 --delay 150 4 || fail "xdotool wheel"
wait_more "$STEPS" "edit: history " 30
deadline=$(($(now_ms) + 20000))
until [ "$(last_line "pane: track shadowsSlider " | awk '{ print $10 }')" != "$HANDLE" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the focused slider's handle did not move under the wheel"
  sleep 0.2
done
sleep 0.5
screenshot edit_wheel_focused >/dev/null
echo "focused: the handle from $HANDLE to $(last_line "pane: track shadowsSlider " | awk '{ print $10 }'), $(last_line "edit: history ")"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
