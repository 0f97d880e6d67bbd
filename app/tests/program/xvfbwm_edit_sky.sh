#!/bin/sh
# Under an X server with a window manager: a landscape under a pale overcast sky opened in the
# edit module. The Sky tab's first visit shows "Swapping Sky..." and one sky pane, and the photo's
# sky turns blue (the collection's first sky) while the ground keeps its colour; 0 typed into the
# pane's Opacity brings the pale sky back, Undo takes the blue one again, the "Storm" style lays
# in the storm sky, and the lighting dropper picks a colour on the photo. The screens are kept as
# <build>/screenshots/edit_sky_{before,swapped,opacity,undone,storm,picked}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
F="$T/landscape.png"
/usr/bin/python3 - "$F" <<'PY' || fail "cannot make the landscape"
import math, random, sys
from PIL import Image
w, h = 900, 600
im = Image.new("RGB", (w, h))
px = im.load()
random.seed(3)
for x in range(w):
    top = int(330 + 40 * math.sin(x / 60.0))
    for y in range(h):
        if y < top:
            v = 214 + y * 20 // top
            px[x, y] = (v, v, v + 4)
        else:
            g = random.randint(-25, 25)
            px[x, y] = (max(0, 50 + g), max(0, 95 + g), max(0, 30 + g // 2))
im.save(sys.argv[1])
PY
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
# The window shown (a first start of a new build may keep it back a while), the edit view's tabs
# placed and a first frame of the photo painted.
wait_window 120 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "edit: tab Sky " 60
wait_trace "view: painted generation" 60
sleep 1
# The sky high up in the middle, and the ground low down, in the photo's newest place.
boxes() {
  photo_rect
  set -- $rect
  SKY="$(($1 + $3 * 3 / 8)) $(($2 + $4 / 20)) $(($3 / 4)) $(($4 / 10))"
  GROUND="$(($1 + $3 * 3 / 8)) $(($2 + $4 * 17 / 20)) $(($3 / 4)) $(($4 / 10))"
}
boxes
shot=$(screenshot edit_sky_before)
ground_before=$(box_colour "$shot" $GROUND)
trace_mark
painted=$(count_lines "view: painted generation")
# A click the loaded window lets go by is given again, at the tab's newest place, every 5 seconds.
click_traced "edit: tab Sky"
n=0
until tail -n +$((MARK + 1)) "$T/trace" | grep -aq "edit: tab selected Sky "; do
  n=$((n + 1))
  [ $((n % 50)) -eq 0 ] && click_traced "edit: tab Sky"
  [ "$n" -le 900 ] || fail "the Sky tab is not selected"
  kill -0 "$P" 2>/dev/null || fail "the program ended"
  sleep 0.1
done
wait_trace_after "$MARK" "edit: progress Swapping Sky..." 60
wait_trace_after "$MARK" "sky: swapped 0 panes 1" 60
wait_trace_after "$MARK" "pane: edit opacitySlider " 30
wait_more "$painted" "view: painted generation" 30
boxes
# The swapped sky is blue, not the pale grey it was.
wait_box_colour edit_sky_swapped $SKY 70 125 200 50
ground_after=$(box_colour "$(screenshot edit_sky_swapped)" $GROUND)
echo "$ground_before $ground_after" | awk '{ for (i = 1; i <= 3; ++i) { d = $i - $(i + 3); if (d > 28 || d < -28) exit 1 } }' ||
  fail "the ground changed: $ground_before -> $ground_after"
box_centre "$(last_line "pane: edit opacitySlider ")" 5
xdotool mousemove "$X" "$Y" click --repeat 3 1 || fail "xdotool"
xdotool key ctrl+a type 0 || fail "xdotool"
xdotool key Return || fail "xdotool"
wait_trace "SkyOpacity 0 settled" 20
serial=$(input_serial "SkyOpacity 0 settled")
[ -n "$serial" ] || fail "no input serial of the opacity"
wait_input_painted "$serial"
wait_box_colour edit_sky_opacity $SKY 220 220 224 16
# Undo: the blue sky again. The field keeps the keys until a click below the photo gives the view
# the focus.
set -- $rect
xdotool mousemove "$(($1 + $3 / 2))" "$(($2 + $4 + 30))" click 1 || fail "xdotool"
sleep 0.3
xdotool key ctrl+z || fail "xdotool"
wait_box_colour edit_sky_undone $SKY 70 125 200 50
# The "Storm" style: the collection's storm sky, darker. The program's styles reach the pane once
# the preset service has taken them in: the button is clicked again until the sky shows it.
storm=
for attempt in 1 2 3 4 5 6; do
  click_traced "pane: style button Storm"
  for look in 1 2 3 4 5 6 7 8 9 10; do
    seen=$(box_colour "$(screenshot edit_sky_storm)" $SKY)
    if echo "$seen" | awk '{ exit !($1 < 110 && $2 < 115 && $3 < 125 && $3 - $1 < 40) }'; then storm=1; break 2; fi
    sleep 0.5
  done
done
[ -n "$storm" ] || fail "the Storm style did not lay in its sky (the sky shows $seen)"
# The lighting dropper picks the ground's colour on the photo, as one step, and lets go after.
click_traced "pane: sky lighting dropper"
wait_trace "edit: tool current 12" 20
xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 * 9 / 10)) click 1 || fail "xdotool"
wait_trace "sky: lighting colour #" 20
wait_trace "edit: tool current 9" 20
# The photo's own colour there at full size (the ground's green), not the screen's.
set -- $(last_line "tools: dropper colour " | sed 's/.*tools: dropper colour //')
echo "the dropper picked $1 $2 $3"
[ "$#" -eq 3 ] && [ "$2" -gt $(($1 + 20)) ] && [ "$2" -gt $(($3 + 20)) ] || fail "the dropper picked $* on the ground"
screenshot edit_sky_picked >/dev/null
kill -0 "$P" || fail "the program ended"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "xvfbwm_edit_sky: ok"
