#!/bin/sh
# Under an X server: a raw opened in the edit module, the "Details" pane opened in the develop
# column and its "AI Noise Reduction" method button clicked: the run smooths the chart's noisy
# patch on the screen, and Ctrl+Z takes the run back as one step, the patch noisy again. Screens:
# <build>/screenshots/develop_ai_denoise_{before,run,undone}.png.
. "$(dirname "$0")/lib.sh"
develop_open chart.dng "pane: edit exposureSlider " --size 1500x1000 --fill chart
details_pane_open "pane: button highNoiseButton "
sleep 0.5
photo_rect
# settled SHOT_NAME: screens until two a moment apart agree on the patch's spread (the frames come
# from the half-size decode first, then from the whole one); R is that spread.
settled() {
  deadline=$(($(now_ms) + 30000))
  R=$(patch_rough "$(screenshot "$1")")
  while :; do
    sleep 0.5
    LAST=$R
    R=$(patch_rough "$(screenshot "$1")")
    /usr/bin/python3 -c "import sys; sys.exit(0 if abs($R - $LAST) < 0.05 else 1)" && return 0
    [ "$(now_ms)" -lt "$deadline" ] || fail "$1: the spread never settled ($LAST, $R)"
  done
}
settled develop_ai_denoise_before
BEFORE=$R
echo "the noisy patch's spread before: $BEFORE"
/usr/bin/python3 -c "import sys; sys.exit(0 if float('$BEFORE') > 1.5 else 1)" || fail "no noisy patch where it should be ($BEFORE)"
box_centre "$(last_line "pane: button highNoiseButton ")" 5
painted=$(count_lines "view: painted generation")
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
wait_more "$painted" "view: painted generation" 60
until_patch_rough develop_ai_denoise_run BELOW "$(/usr/bin/python3 -c "print($BEFORE * 0.75)")"
settled develop_ai_denoise_run
echo "after the run: $R"
painted=$(count_lines "view: painted generation")
xdotool key ctrl+z || fail "xdotool ctrl+z"
wait_more "$painted" "view: painted generation" 60
# Rougher again than the run left it (the run decoded the photo whole, so the fit's noise is not
# exactly the half-size decode's of before).
RUN=$R
until_patch_rough develop_ai_denoise_undone ABOVE "$(/usr/bin/python3 -c "print($RUN * 1.3)")"
echo "undone: $R"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
