#!/bin/sh
# Under an X server with a window manager: a grey photo opened in the edit module; on the Effects
# tab Vignette added and its Brightness typed as -100; its Roundness typed as -100 (a rounded
# rectangle of the frame) darkens the middle of the left edge (one "Roundness" step); its Feather
# typed as 10 (a hard edge) darkens a point a third of the way out along the diagonal to the full
# amount (one "Feather" step), while the centre stays; Ctrl+Z gives the soft edge back. The
# screens are kept as <build>/screenshots/edit_vignette_shape_{round,rectangle,hard,undone}.png.
. "$(dirname "$0")/lib.sh"
grey_in_edit 150
photo_rect
set -- $rect
X0=$1 Y0=$2 W=$3 H=$4
EDGE="$X0 $((Y0 + H * 11 / 24)) $((W / 30)) $((H / 12))"
DIAGONAL="$((X0 + W * 3 / 20)) $((Y0 + H * 3 / 20)) $((W / 30)) $((H / 30))"
CENTRE="$((X0 + W * 11 / 24)) $((Y0 + H * 11 / 24)) $((W / 12)) $((H / 12))"
MIDDLE0=$(grey edit_vignette_shape_start $CENTRE) || exit 1

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "vign" "Vignette"
typed_step brightnessSlider -100 "Brightness "
wait_grey edit_vignette_shape_round $EDGE below $((MIDDLE0 - 20))
sleep 1
ROUND_EDGE=$(grey edit_vignette_shape_round $EDGE) || exit 1
ROUND_DIAGONAL=$(grey edit_vignette_shape_round $DIAGONAL) || exit 1
typed_step roundnessSlider -100 "Roundness "
wait_grey edit_vignette_shape_rectangle $EDGE below $((ROUND_EDGE - 4))
typed_step featherSlider 10 "Feather "
wait_grey edit_vignette_shape_hard $DIAGONAL below $((ROUND_DIAGONAL - 15))
MIDDLE=$(grey edit_vignette_shape_hard $CENTRE) || exit 1
echo "edge $ROUND_EDGE, diagonal $ROUND_DIAGONAL -> $LEVEL_NOW, centre $MIDDLE0 -> $MIDDLE" >&2
[ $((MIDDLE - MIDDLE0)) -lt 4 ] && [ $((MIDDLE0 - MIDDLE)) -lt 4 ] || fail "the centre moved: $MIDDLE0 -> $MIDDLE"
# The keys go to the module again (a click beside the photo), then Ctrl+Z.
xdotool mousemove $((X0 - 150)) $((Y0 + 20)) click 1 || fail "xdotool"
sleep 0.3
xdotool key ctrl+z || fail "xdotool"
wait_grey edit_vignette_shape_undone $DIAGONAL above $((LEVEL_NOW + 10))
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
