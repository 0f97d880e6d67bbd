#!/bin/sh
# Under an X server with a window manager: a raw opened in the edit module, the tool well's Crop
# clicked, the bar's content-aware "Fill" ticked and the crop straightened by 6 degrees: the
# rectangle keeps the photo's whole size (its turned corners reach past the photo); Return applies
# it as one step "Content-Aware Fill", and the preview's corners, which the turned photo leaves
# uncovered, show the photo's edge colours rather than black; Ctrl+Z brings the photo back
# straight. The screens are kept as <build>/screenshots/edit_crop_fill_{tool,applied,undone}.png.
. "$(dirname "$0")/lib.sh"
chart_in_edit 1500x1000
crop_tool_chosen
wait_trace "edit: crop content-aware check " 30
box_centre "$(last_line "edit: crop content-aware check ")" 6
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the fill check"
wait_trace_after "$MARK" "edit: crop rect " 30
wait_trace "edit: crop angle field " 30
box_centre "$(last_line "edit: crop angle field ")" 6
trace_mark
xdotool mousemove --sync "$X" "$Y" click --repeat 3 1 || fail "xdotool click on the angle field"
xdotool type --delay 20 6 || fail "xdotool type"
xdotool key Tab || fail "xdotool Tab"
wait_trace_after "$MARK" "angle 6" 30
set -- $(grep -a "edit: crop rect " "$T/trace" | tail -n 1 | sed 's/.*edit: crop rect //')
[ "$1" = 0 ] && [ "$2" = 0 ] && [ "$3" = 1500 ] && [ "$4" = 1000 ] || fail "the filled crop shrank: $1 $2 $3 $4"
sleep 0.5
screenshot edit_crop_fill_tool >/dev/null
trace_mark
xdotool key Return || fail "xdotool Return"
wait_trace_after "$MARK" "edit: history Content-Aware Fill" 30
# The painted frame after the fill: the turned photo's top-left corner is uncovered.
pf_deadline=$(($(now_ms) + 30000))
until tail -n +$((MARK + 1)) "$T/trace" | grep -a "^view: painted .* rect " | awk '$NF >= 300' | grep -q .; do
  [ "$(now_ms)" -lt "$pf_deadline" ] || fail "no frame painted after the fill"
  sleep 0.1
done
sleep 1
set -- $(tail -n +$((MARK + 1)) "$T/trace" | grep -a "^view: painted .* rect " | tail -n 1 | sed 's/.* rect //')
corner=$(grey edit_crop_fill_applied "$1" "$2" 8 8)
inside=$(grey edit_crop_fill_applied $(($1 + 40)) $(($2 + 40)) 8 8)
echo "corner $corner, a little way in $inside"
[ "$corner" -gt 12 ] || fail "the uncovered corner is black ($corner)"
[ $((corner - inside)) -lt 40 ] && [ $((inside - corner)) -lt 40 ] || fail "the corner ($corner) is unlike its neighbour ($inside)"
[ "$(grep -ac "edit: history Content-Aware Fill" "$T/trace")" -eq 1 ] || fail "not one fill step"
grep -a "edit: history Crop" "$T/trace" && fail "the filled crop left a Crop step besides"
trace_mark
xdotool key ctrl+z || fail "xdotool ctrl+z"
sleep 2
screenshot edit_crop_fill_undone >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
