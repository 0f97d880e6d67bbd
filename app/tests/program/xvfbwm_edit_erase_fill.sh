#!/bin/sh
# Under an X server with a window manager: a grey gradient with a dark 12-pixel spot opens in the
# edit module; the Retouch group's Eraser made current ("edit: tool current 17") shows its own bar;
# a click on the spot is one "Erase Stroke" step that fills it from the grey about it (Telea's
# inpainting, "inpaint 1"), Ctrl+Z brings it back; with the bar's Legacy Inpainting switch on the
# click fills it by the older inpainting ("inpaint 0"); another tool taken and the Eraser again,
# the switch is off. The screens are kept as <build>/screenshots/erase_fill_{open,bar,filled,
# undone,legacy}.png.
. "$(dirname "$0")/lib.sh"
dusty_in_edit erase_fill_open "rgb(25,25,25)"
[ $((open_near - open_spot)) -gt 60 ] || fail "no dark spot on the first screen ($open_spot beside $open_near)"

trace_mark
retouch_pick P2pe 17
wait_trace_after "$MARK" "tools: bar PCOptionsBarDovraEraser shown" 30
screenshot erase_fill_bar >/dev/null || exit 1
retouch_size P2pe 40

# erase_click TYPE: a click on the spot, one stroke of that inpainting, one step.
erase_click() {
  trace_mark
  xdotool mousemove --sync "$SX" "$SY" click 1 || fail "xdotool"
  wait_trace_after "$MARK" "edit: retouch retouch_erase 1 points" 30
  ec_line=$(last_line "edit: retouch retouch_erase 1 points")
  echo "$ec_line" | grep -q " inpaint $1 pushed" || fail "not inpaint $1: $ec_line"
  wait_trace_after "$MARK" "edit: history Erase Stroke" 30
}

erase_click 1
until_spot erase_fill_filled near
echo "filled: $LEVEL"
xdotool key ctrl+z || fail "xdotool"
until_spot erase_fill_undone dark
echo "undone: $LEVEL"

trace_mark
click_traced "edit: brush bar inpaintLegacyCheckBox"
wait_trace_after "$MARK" "edit: eraser legacy inpaint 1" 30
erase_click 0
until_spot erase_fill_legacy near
echo "filled by the older inpainting: $LEVEL"
xdotool key ctrl+z || fail "xdotool"
until_spot erase_fill_undone dark

# The switch lasts while the Eraser is the tool.
retouch_pick P2bl 16
retouch_pick P2pe 17
erase_click 1
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
