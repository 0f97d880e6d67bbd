#!/bin/sh
# Under an X server with a window manager: a raw chart opened in the edit module, the "Details"
# pane opened and its "AI Noise Reduction" method picked (the chart's noisy patch smooths); the AI
# Luminance slider dragged to its left end (the patch noisy again, "Auto On" turned off) and the
# "Auto" button pressed (the automatic amount back, the patch smooth, the button "Auto On"); then
# Ctrl+Z twice: the luminance and the automatic amount come back step by step. Screens:
# <build>/screenshots/develop_ai_details_{before,method,luma,auto,undone}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
develop_open chart.dng "pane: edit exposureSlider " --size 1500x1000 --fill chart
details_pane_open "pane: button highNoiseButton "
sleep 0.5
photo_rect
scaled() { /usr/bin/python3 -c "print($1 * $2)"; }
shot=$(screenshot develop_ai_details_before)
BEFORE=$(patch_rough "$shot")
echo "the noisy patch's spread before: $BEFORE"
/usr/bin/python3 -c "import sys; sys.exit(0 if float('$BEFORE') > 1.5 else 1)" || fail "no noisy patch ($BEFORE)"

# The method: the AI page shows, the patch smooths.
box_centre "$(last_line "pane: button highNoiseButton ")" 5
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
wait_trace "pane: track aiDenoiseLumaSlider " 30
until_patch_rough develop_ai_details_method BELOW "$(scaled "$BEFORE" 0.75)"
SMOOTH=$R
echo "AI noise reduction: $SMOOTH"

# The Luminance slider dragged to its left end: noisy again.
# (It shows in the column where the classic controls were: no scrolling needed.)
deadline=$(($(now_ms) + 20000))
until set -- $(last_line "pane: track aiDenoiseLumaSlider "); [ "${6:-0}" -gt 0 ] && [ "$6" -lt "$screen_h" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the Luminance slider never showed: $*"
  sleep 0.2
done
sleep 0.5
set -- $(last_line "pane: track aiDenoiseLumaSlider ")
hx=$(($5 + ${10})) hy=$(($6 + ${11})) left=$5
xdotool mousemove --sync "$hx" "$hy" mousedown 1 || fail "xdotool"
# (Each move to a new place: a synchronous move to where the pointer already is never returns.)
x=$hx
while [ "$x" -gt $((left - 5)) ]; do
  x=$((x - 20 < left - 5 ? left - 5 : x - 20))
  xdotool mousemove --sync "$x" "$hy" || fail "xdotool"
  sleep 0.05
done
xdotool mouseup 1 || fail "xdotool"
wait_trace "LumaAmount" 20
until_patch_rough develop_ai_details_luma ABOVE "$(scaled "$SMOOTH" 1.3)"
NOISY=$R
echo "luminance at 0: $NOISY"

# "Auto" pressed: the automatic amount smooths the patch again.
box_centre "$(last_line "pane: button aiDenoiseAuto ")" 5
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
until_patch_rough develop_ai_details_auto BELOW "$(scaled "$NOISY" 0.75)"
echo "automatic luminance: $R"

# Two steps back: the luminance at 0 (noisy), then the automatic amount of the method (smooth).
xdotool key ctrl+z || fail "xdotool ctrl+z"
until_patch_rough develop_ai_details_undone ABOVE "$(scaled "$R" 1.3)"
xdotool key ctrl+z || fail "xdotool ctrl+z"
until_patch_rough develop_ai_details_undone BELOW "$(scaled "$NOISY" 0.75)"
echo "undone twice: $R"

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
