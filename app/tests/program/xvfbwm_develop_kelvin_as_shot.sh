#!/bin/sh
# Under an X server with a window manager: a raw chart whose as-shot white lies outside the Kelvin
# range (identity colour matrix, neutral 0.5,1,0.8) in the edit module. A click on "°K" switches the
# Tone & Color pane to Kelvin (the photo painted anew) and the photo on the screen stays as it was,
# within a level; the keys show the nearest Kelvin and tint. The screens are kept as
# <build>/screenshots/develop_kelvin_as_shot_{relative,kelvin}.png.
. "$(dirname "$0")/lib.sh"
develop_open chart.dng "pane: button btnKelvin" --size 600x400 --fill chart --neutral 0.5,1,0.8
xdotool windowactivate --sync "$(wait_window 60 --onlyvisible --pid "$P" --name '.')" 2>/dev/null
photo_rect
relative=$(screenshot develop_kelvin_as_shot_relative)
box_centre "$(last_line "pane: button btnKelvin")" 5
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
wait_trace_after "$MARK" "view: painted generation" 30
# The view paints the render of the new settings; then the screen is compared.
sleep 2
kelvin=$(screenshot develop_kelvin_as_shot_kelvin)
worst=$(photo_difference "$relative" "$kelvin" $rect) || fail "cannot compare the screens"
echo "largest difference on the photo: $worst"
[ "$worst" -le 1 ] || fail "the photo changed by $worst levels when Kelvin was switched on"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
