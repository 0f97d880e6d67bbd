#!/bin/sh
# Under an X server with a window manager: a raw opened in the edit module shows the edit view
# beside it, a tab per personality with Develop first and the develop column's four panes; a
# click on the Effects tab switches the personality, one on Develop switches back, and the
# develop reset button makes one "Reset Develop Settings" step. The screens are kept as
# <build>/screenshots/edit_view_{develop,effects}.png.
. "$(dirname "$0")/lib.sh"
chart_in_edit 1500x1000
wait_trace "edit: tab Develop " 60
# click NAME: a click in the middle of the traced button NAME.
click() {
  line=$(grep -a "edit: tab $1 " "$T/trace" | tail -n 1)
  [ -n "$line" ] || fail "no place of $1 in the trace"
  set -- $line
  xdotool mousemove $(($5 + $7 / 2)) $(($6 + $8 / 2)) click 1 || fail "xdotool"
}
for tab in Develop Effects Local; do grep -aq "edit: tab $tab " "$T/trace" || fail "no $tab tab"; done
sleep 0.5
shot=$(screenshot edit_view_develop)
/usr/bin/python3 "$(dirname "$0")/chart_shown.py" "$shot" || fail "the edit module's preview does not show the chart"
click Effects
wait_trace "edit: tab selected Effects panes  reset Reset Effects" 30
sleep 0.3
screenshot edit_view_effects >/dev/null
click Develop
wait_trace "edit: tab selected Develop panes Tone & Color|Transform|Details|Lens Correction reset Reset Develop" 30
# The develop column's overall pane's reset button: the first one traced, the Develop tab being
# the one shown first.
line=$(grep -a "edit: overall reset " "$T/trace" | head -n 1)
[ -n "$line" ] || fail "no place of the overall pane's reset button in the trace"
set -- $line
xdotool mousemove $(($5 + $7 / 2)) $(($6 + $8 / 2)) click 1 || fail "xdotool"
wait_trace "edit: history Reset Develop Settings" 30
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
