#!/bin/sh
# Under an X server: a raw opened in the edit module shows the "Tone & Color" pane's exposure
# slider; typing 1 into its number field develops the photo one stop brighter: the view's newest
# painted frame carries that input, and the photo's mean linear brightness on the screen doubles
# (within the clipping of the chart's brightest patches); then the arrow keys on the slider focused
# by Alt+Shift+E step it by 0.1 each, never the filmstrip; Alt+Shift+C gives Contrast the keys.
# Screens: <build>/screenshots/develop_exposure_{before,after}.png, develop_contrast_shortcut.png.
. "$(dirname "$0")/lib.sh"
develop_open chart.dng "pane: edit exposureSlider " --size 1500x1000 --fill chart
# The largest painted rectangle is the photo's (the navigator's overview paints too).
photo_rect
before=$(screenshot develop_exposure_before)
painted=$(count_lines "view: painted generation")
box_centre "$(last_line "pane: edit exposureSlider ")" 5
xdotool mousemove "$X" "$Y" click --repeat 3 1 || fail "xdotool"
xdotool key ctrl+a type 1 || fail "xdotool"
xdotool key Return || fail "xdotool"
wait_trace "ToneEnhancerExposure 1 settled" 20
serial=$(input_serial "ToneEnhancerExposure 1 settled")
[ -n "$serial" ] || fail "no input serial of the exposure"
# The view paints a frame that contains the input.
wait_input_painted "$serial"
sleep 0.5
after=$(screenshot develop_exposure_after)
grep -a "view: painted generation" "$T/trace" | tail -n 1
/usr/bin/python3 "$(dirname "$0")/brightness_ratio.py" "$before" "$after" $rect || fail "the photo is not one stop brighter"
# The arrow keys on the focused slider move it (one key step of 0.1 each), not the filmstrip. The
# slider takes the focus from its shortcut (Alt+Shift+E); its handle has moved from where the
# first show traced it, so a click there would land on the track.
xdotool key alt+shift+e || fail "xdotool"
sleep 0.3
settled=$(count_lines "ToneEnhancerExposure")
xdotool key Right || fail "xdotool"
wait_more "$settled" "ToneEnhancerExposure" 20
xdotool key Right || fail "xdotool"
wait_trace "ToneEnhancerExposure 1.2 settled" 20
kill -0 "$P" || fail "the program ended on the arrow keys"
# Alt+Shift+C hands the Contrast slider the keyboard ("Contrast Activated" over the photo): Right
# steps it by 5, and Escape gives the keys back.
xdotool key alt+shift+c || fail "xdotool"
sleep 0.3
screenshot develop_contrast_shortcut >/dev/null
xdotool key Right || fail "xdotool"
wait_trace "ToneEnhancerContrast 0.05 settled" 20
xdotool key Escape || fail "xdotool"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
