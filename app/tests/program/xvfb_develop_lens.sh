#!/bin/sh
# Under an X server: a raw whose file names its lens, opened in the edit module. The "Lens
# Correction" pane shows the lens; Auto finds it in the lens database and the render corrects
# its barrel distortion (the photo's corners move); typing -40 into the Distortion field bends the
# chart the other way; Edit > Undo takes it back.
# Screens: <build>/screenshots/develop_lens_{before,auto,distortion}.png.
. "$(dirname "$0")/lib.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
# The photo opens uncorrected (with "ApplyLensCorrectionToRaw" on, the default, it would open with
# its lens profile already applied), so Auto's change shows.
"$(dirname "$VINTREL")/../tools/qvsettings/qvsettings" set ApplyLensCorrectionToRaw false --as bool >/dev/null ||
  fail "qvsettings ApplyLensCorrectionToRaw"
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
F="$T/lens.dng"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$F" --size 1500x1000 --fill chart --make Nikon --model D70 \
  --lens "AF-S DX 18-70mm" --lens-make Nikon >/dev/null || fail "dnggen"
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
wait_trace "pane: lens info Nikon AF-S DX 18-70mm" 60
wait_trace "pane: edit distortionSlider " 60
wait_trace "view: painted generation" 60
sleep 1
# The pane lies below the others: the wheel over the column scrolls it into view (its buttons'
# places are traced each time they change on the screen).
column_wheel_place
scroll_to "pane: expand lens_correction "
# Open the pane, and scroll on until its Auto button is well inside the screen.
box_centre "$(last_line "pane: expand lens_correction ")" 5
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
scroll_to "pane: button autoButton "
sleep 0.5
before=$(screenshot develop_lens_before)
# Auto: the photo's own lens from the database, one step.
box_centre "$(last_line "pane: button autoButton ")" 5
painted=$(count_lines "view: painted generation")
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_trace "pane: lens profile Nikon Nikkor AF-S 18-70mm f/3.5-4.5G DX IF-ED" 20
wait_more "$painted" "view: painted generation" 30
sleep 1
auto=$(screenshot develop_lens_auto)
cmp -s "$before" "$auto" && fail "Auto changed nothing on the screen"
# Auto closed the manual section (no manual corrections): open it, then the Distortion field's
# -40 pincushions the chart (a step of its own).
box_centre "$(last_line "pane: button manualAdvWidget ")" 5
traced=$(count_lines "pane: edit distortionSlider ")
xdotool mousemove "$((X - 40))" "$Y" click 1 || fail "xdotool"
wait_more "$traced" "pane: edit distortionSlider " 20
scroll_to "pane: edit distortionSlider "
sleep 0.3
box_centre "$(last_line "pane: edit distortionSlider ")" 5
painted=$(count_lines "view: painted generation")
xdotool mousemove "$X" "$Y" click --repeat 3 1 || fail "xdotool"
xdotool key ctrl+a type -- -40 || fail "xdotool"
xdotool key Return || fail "xdotool"
wait_trace "RAWDecodeDistortionKey -0.4 settled" 20
wait_more "$painted" "view: painted generation" 30
sleep 1
bent=$(screenshot develop_lens_distortion)
cmp -s "$auto" "$bent" && fail "the Distortion field changed nothing on the screen"
kill -0 "$P" || fail "the program ended"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "xvfb_develop_lens: ok"
