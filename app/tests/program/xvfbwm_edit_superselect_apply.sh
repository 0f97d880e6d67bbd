#!/bin/sh
# Under an X server with a window manager: a photo of a red disc on a blue ground opened for
# editing, Super Select from the tool well and the ground picked; the bar's "Apply" is a button
# (traced as one, enabled) whose click opens the menu of what to apply to the parts picked, the
# local adjustment and the effects, as the filter button beside it does; Escape closes it. The
# screens are kept as <build>/screenshots/edit_superselect_apply_{bar,menu}.png.
. "$(dirname "$0")/lib.sh"
disc_in_edit
super_select_started
wait_trace "edit: super select bar superSelectApply " 30
trace_mark
xdotool mousemove --sync "$(sx 60)" "$(sy 60)" click 1 || fail "xdotool"
wait_trace_after "$MARK" "tools: super select added segment" 30
sleep 0.5
screenshot edit_superselect_apply_bar >/dev/null
line=$(last_line "edit: super select bar superSelectApply ")
case $line in *" enabled") ;; *[0-9]) ;; *) fail "Apply is not an enabled button: $line" ;; esac
trace_mark
click_traced "edit: super select bar superSelectApply"
wait_trace_after "$MARK" "styles: menu superselect " 30
wait_trace_after "$MARK" "styles: item " 30
sleep 0.5
screenshot edit_superselect_apply_menu >/dev/null
tail -n +$((MARK + 1)) "$T/trace" | grep -aq "styles: item [0-9-]* [0-9-]* [0-9]* [0-9]* enabled Vignette\$" ||
  fail "the menu Apply opened lists no Vignette"
xdotool key Escape Escape || fail "xdotool"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
