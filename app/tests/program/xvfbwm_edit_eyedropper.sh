#!/bin/sh
# Under an X server with a window manager: a photo whose left half is red and right half blue
# opened for editing, a local adjustment added and its mask painted in along a band near the top;
# "Paint with Color" on, its eyedropper, then a click on the red half below the band makes the
# colour well red and the band red on the blue half too; the eyedropper again and a click on the
# blue half makes the well blue; Ctrl+Z gives the red back. The screens
# are kept as <build>/screenshots/edit_eyedropper_{red,blue,undone}.png.
. "$(dirname "$0")/lib.sh"
grey_in_edit 128 -fill "rgb(200,40,40)" -draw "rectangle 0,0 299,399" -fill "rgb(40,60,190)" \
  -draw "rectangle 300,0 599,399"
win=$EDIT_WINDOW
photo_rect
set -- $rect
X0=$1 Y0=$2 W=$3 H=$4
MID=$((Y0 + H * 2 / 3))
local_adjustment_added
pick_mask_brush
wait_trace "tools: bar PTm2 shown" 30
wait_trace "edit: brush bar maskBrushPaintIn " 30
click_traced "edit: brush bar maskBrushPaintIn"
sleep 0.3
brush_bar_value maskBrushSize 60
BAND=$((Y0 + H / 10))
drag_along $((X0 + 10)) $((X0 + W - 10)) "$BAND"
wait_trace "edit: history Mask Brush" 30
click_traced "pane: paint check box"
sleep 0.5
wait_trace "pane: paint colour dropper " 30
wait_trace "pane: paint colour swatch " 30
# well_colour SHOT: the colour well's red, green and blue in a new screenshot.
well_colour() {
  wc_line=$(grep -a "pane: paint colour swatch [0-9-]* [0-9-]* [0-9]* [0-9]*\$" "$T/trace" | tail -n 1)
  wc_shot=$(screenshot "$1") || exit 1
  box_colour "$wc_shot" ${wc_line#*"paint colour swatch" }
}
# wait_well SHOT R G B: until the well shows about that colour (within 8 levels each).
wait_well() {
  ww_deadline=$(($(now_ms) + 20000))
  while :; do
    set -- "$1" "$2" "$3" "$4" $(well_colour "$1")
    [ $((($5 - $2) * ($5 - $2) < 64 && ($6 - $3) * ($6 - $3) < 64 && ($7 - $4) * ($7 - $4) < 64)) -eq 1 ] && return 0
    [ "$(now_ms)" -lt "$ww_deadline" ] || fail "$1: the colour well shows $5 $6 $7, not $2 $3 $4"
    sleep 0.2
    set -- "$1" "$2" "$3" "$4"
  done
}
# pick_at X Y: the eyedropper (its one-shot tool current), then a click there (the brush current
# again).
pick_at() {
  trace_mark
  click_traced "pane: paint colour dropper"
  wait_trace_after "$MARK" "edit: tool current 11" 30
  sleep 0.3
  trace_mark
  xdotool mousemove --sync "$1" "$2" click 1 || fail "xdotool"
  wait_trace_after "$MARK" "edit: tool current 3" 30
}
pick_at $((X0 + W / 4)) "$MID"
wait_well edit_eyedropper_red 200 40 40
set -- $(box_colour "$SCREENSHOTS/edit_eyedropper_red.png" $((X0 + W * 3 / 4)) $((BAND - 4)) 8 8)
echo "the band on the blue half: $*" >&2
[ "$1" -gt 150 ] && [ "$3" -lt 100 ] || fail "the band on the blue half is $*, not painted red"

pick_at $((X0 + W * 3 / 4)) "$MID"
wait_well edit_eyedropper_blue 40 60 190
xdotool key ctrl+z || fail "xdotool"
wait_well edit_eyedropper_undone 200 40 40
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
