#!/bin/sh
# Under an X server with a window manager: a 3000 x 2000 raw chart opened in the edit module, the
# tool well's Crop clicked, the bar's preset menu's "1 x 1" chosen: the crop is square; its
# bottom-right corner dragged inwards keeps it square; Shift+Left nudges it 10 pixels, Alt+Right
# turns it a degree; the size fields shown in inches (the units box) give its side at 300 pixels
# per inch; the angle field set to 10; Return applies: one "Crop" step, the painted photo square
# within 1 % with no uncovered corner; the Crop tool again starts with "1 x 1" checked in the menu,
# left with Escape and no step; Ctrl+Z brings the whole photo back. Before "1 x 1" the menu's "Original Ratio" gives
# the photo's 3 : 2; a width typed later makes the preset "Custom", which a later crop of the
# uncropped photo starts with; the menu's "Manage Custom Sizes..." opens the custom sizes window and,
# closed, leaves the crop as it was. Then the Transform tool from the tool well: a drag of 120 points
# to the right and Return move the photo's layer by 120 +- 20 screen points as one step. The screens
# are kept as <build>/screenshots/edit_crop_presets_{menu,square,inches,applied,reopened,undone,custom,sizes,transformed}.png.
. "$(dirname "$0")/lib.sh"
chart_in_edit 3000x2000
crop_tool_chosen
# crop_line STEP: the rectangle (pixels at 100 %) and its place on the screen at the newest
# "edit: crop STEP" line: CX CY CW CH and X Y W H.
crop_line() {
  set -- $(grep -a "edit: crop $1 " "$T/trace" | tail -n 1 | sed "s/.*edit: crop $1 //; s/ screen / /; s/ angle .*//")
  CX=$1 CY=$2 CW=$3 CH=$4 X=$5 Y=$6 W=$7 H=$8
}
square() { awk -v w="$CW" -v h="$CH" 'BEGIN { exit !(w / h > 0.999 && w / h < 1.001) }'; }
ratio() { awk -v w="$CW" -v h="$CH" -v r="$1" 'BEGIN { exit !(w / h > r * 0.999 && w / h < r * 1.001) }'; }
# The preset menu's "Original Ratio" (after "Freeform"): the photo's 3 : 2; then its "1 x 1".
trace_mark
crop_preset_chosen "Original Ratio" edit_crop_presets_menu
wait_trace_after "$MARK" "edit: crop rect " 30
crop_line rect
ratio 1.5 || fail "the original ratio crop is $CW x $CH"
trace_mark
crop_preset_chosen "1 x 1"
wait_trace_after "$MARK" "edit: crop rect " 30
wait_trace_after "$MARK" "edit: crop preset 1 x 1" 30
crop_line rect
square || fail "the 1 x 1 crop is $CW x $CH"
[ "${CH%.*}" -ge 1990 ] || fail "the 1 x 1 crop of a 3000 x 2000 photo is $CW x $CH"
trace_mark
crop_drag $((X + W - 2)) $((Y + H - 2)) $((X + W - W / 4)) $((Y + H - H / 6))
wait_trace_after "$MARK" "edit: crop rect " 30
crop_line rect
square || fail "the dragged crop is $CW x $CH"
[ "${CW%.*}" -lt 1800 ] || fail "the corner drag left the crop $CW x $CH"
echo "square crop $CW x $CH"
# A click inside the crop gives the preview the keys: Shift+Left nudges it ten pixels.
before=$CX
xdotool mousemove --sync $((X + W / 2)) $((Y + H / 2)) click 1 || fail "xdotool click inside the crop"
sleep 0.3
trace_mark
xdotool key shift+Left || fail "xdotool shift+Left"
wait_trace_after "$MARK" "edit: crop rect " 30
crop_line rect
awk -v a="$before" -v b="$CX" 'BEGIN { exit !(a - b > 9.99 && a - b < 10.01) }' || fail "the nudge moved the crop from $before to $CX"
# Alt+Right turns it a degree.
trace_mark
xdotool key alt+Right || fail "xdotool alt+Right"
wait_trace_after "$MARK" "angle 1" 30
last_line "edit: crop rect " | grep -q ' angle 1$' || fail "Alt+Right: $(last_line "edit: crop rect ")"
sleep 0.5
screenshot edit_crop_presets_square >/dev/null
# The units box: its second entry, inches (clicked, then the wheel); the width field then shows the side at 300 per inch.
wait_trace "edit: crop units box " 30
box_centre "$(last_line "edit: crop units box ")" 6
box_focused "$X" "$Y"
xdotool click 5 || fail "xdotool wheel on the units box"
sleep 0.7
screenshot edit_crop_presets_inches >/dev/null
# Straightened by 10 degrees in the angle field (Tab commits it).
box_centre "$(last_line "edit: crop angle field ")" 6
trace_mark
xdotool mousemove --sync "$X" "$Y" click --repeat 3 1 || fail "xdotool click on the angle field"
xdotool type --delay 20 10 || fail "xdotool type"
xdotool key Tab || fail "xdotool Tab"
wait_trace_after "$MARK" "angle 10" 30
crop_line rect
square || fail "the straightened crop is $CW x $CH"
trace_mark
xdotool key Return || fail "xdotool Return"
wait_trace_after "$MARK" "edit: crop applied " 30
wait_trace_after "$MARK" "edit: history Crop" 30
painted_aspect "$MARK" 1 0.01
sleep 1
screenshot edit_crop_presets_applied >/dev/null
# No corner of the applied photo is uncovered: 4 pixels in from each corner of the painted square
# the screen is neither black nor the view's background beside the square.
set -- $(tail -n +$((MARK + 1)) "$T/trace" | grep -a "^view: painted .* rect " | awk '$NF >= 300' | tail -n 1 | sed 's/.* rect //')
echo "applied: $*"
/usr/bin/python3 - "$SCREENSHOTS/edit_crop_presets_applied.png" "$@" <<'PY' || fail "an uncovered corner in the applied crop"
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
x, y, w, h = (int(float(v)) for v in sys.argv[2:6])
back = im.getpixel((max(0, x - 12), y + h // 2))
for cx, cy in ((x + 4, y + 4), (x + w - 5, y + 4), (x + 4, y + h - 5), (x + w - 5, y + h - 5)):
    p = im.getpixel((cx, cy))
    if max(p) <= 12 or max(abs(a - b) for a, b in zip(p, back)) <= 3:
        print("corner", cx, cy, p, "background", back, file=sys.stderr)
        sys.exit(1)
PY
[ "$(grep -ac "edit: history Crop" "$T/trace")" -eq 1 ] || fail "not one Crop step"
# The Crop tool again on the cropped photo: it starts with the preset the crop was made with,
# "1 x 1" checked in the preset menu; Escape leaves it with no step.
steps=$(count_lines "edit: history ")
crop_tool_chosen
wait_trace_after "$MARK" "edit: crop preset 1 x 1" 30
crop_line begin
square || fail "the cropped photo's crop opened again is $CW x $CH"
trace_mark
click_traced "edit: crop preset button"
wait_trace_after "$MARK" "edit: crop preset menu checked " 30
last_line "edit: crop preset menu checked " | grep -q "checked 1 x 1$" ||
  fail "the menu of the photo cropped with 1 x 1: $(last_line "edit: crop preset menu checked ")"
sleep 0.5
screenshot edit_crop_presets_reopened >/dev/null
xdotool key Escape || fail "xdotool Escape on the menu"
sleep 0.3
crop_screen
xdotool mousemove --sync $((X + W / 2)) $((Y + H / 2)) click 1 || fail "xdotool click inside the crop"
sleep 0.3
trace_mark
xdotool key Escape || fail "xdotool Escape"
wait_trace_after "$MARK" "edit: crop cancelled " 30
[ "$(count_lines "edit: history ")" -eq "$steps" ] || fail "the crop opened again and left made a step"
trace_mark
xdotool key ctrl+z || fail "xdotool ctrl+z"
painted_aspect "$MARK" 1.5 0.01
sleep 1
screenshot edit_crop_presets_undone >/dev/null
# Again on the whole photo: a width typed in pixels (the units box back to its first entry) makes
# the preset "Custom" with that size; applied, a later crop of the uncropped photo starts with it.
crop_tool_chosen
sleep 0.5
box_centre "$(last_line "edit: crop units box ")" 6
box_focused "$X" "$Y"
xdotool click 4 || fail "xdotool wheel on the units box"
sleep 0.5
box_centre "$(last_line "edit: crop width field ")" 6
trace_mark
xdotool mousemove --sync "$X" "$Y" click --repeat 3 1 || fail "xdotool click on the width field"
xdotool type --delay 20 1200 || fail "xdotool type"
xdotool key Tab || fail "xdotool Tab"
wait_trace_after "$MARK" "edit: crop preset Custom" 30
wait_trace_after "$MARK" "edit: crop rect " 30
crop_line rect
[ "${CW%.*}" -eq 1200 ] || fail "the typed width gave a crop $CW x $CH"
sleep 0.5
screenshot edit_crop_presets_custom >/dev/null
trace_mark
xdotool key Return || fail "xdotool Return"
wait_trace_after "$MARK" "edit: history Crop" 30
trace_mark
xdotool key ctrl+z || fail "xdotool ctrl+z"
painted_aspect "$MARK" 1.5 0.01
crop_tool_chosen
wait_trace_after "$MARK" "edit: crop preset Custom" 30
# The menu's last entry, after "Custom": "Manage Custom Sizes..." opens the custom sizes window;
# closed, the crop keeps its preset and no step is made.
sleep 0.5
steps_before=$(count_lines "edit: history ")
windows_before=$(all_windows)
trace_mark
crop_preset_chosen "Manage Custom Sizes..."
sizes=$(wait_window 30 --onlyvisible --pid "$P" --name '^Custom Document Size Presets$') || fail "no custom sizes window"
sleep 0.5
screenshot edit_crop_presets_sizes >/dev/null
xdotool windowactivate --sync "$sizes" 2>/dev/null
xdotool key Escape || fail "xdotool Escape"
wait_trace_after "$MARK" "edit: crop custom sizes " 30
deadline=$(($(now_ms) + 10000))
while [ "$(all_windows)" -gt "$windows_before" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the custom sizes window stays"
  sleep 0.2
done
[ "$(count_lines "edit: history ")" -eq "$steps_before" ] || fail "the custom sizes window made a step"
grep -aF "edit: crop preset Manage Custom Sizes" "$T/trace" >/dev/null && fail "the crop took the dialog's entry as its preset"
# The Transform tool from the tool well (enabled; the crop left without a step): a drag of 120
# points to the right on the photo and Return move the photo's layer by 120 +- 20 screen points as
# one "Transform" step.
crops=$(count_lines "edit: history ")
transform_tool_chosen
[ "$(count_lines "edit: history ")" -eq "$crops" ] || fail "leaving the crop made a step"
transform_moved_right 120
sleep 1.5
screenshot edit_crop_presets_transformed >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
