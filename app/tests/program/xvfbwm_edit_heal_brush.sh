#!/bin/sh
# Under an X server with a window manager: a grey gradient with a dark 12-pixel spot opens in the
# edit module; with the Healing Brush a click heals the spot (one "Heal Stroke" step), the heal
# selected. The bar's Opacity slider (in its popup) dragged down: while it is held the spot shows through the heal
# with no step made; let go, one "Healing Stroke Change" step, the spot half back. The Feather typed
# is one more step. Ctrl+Z twice: the heal as painted (the spot healed), and the bar shows its
# opacity again. With no heal selected (Escape) the sliders set the next strokes alone: no step.
# The screens are kept as <build>/screenshots/heal_brush_{open,healed,sliding,faded,feather,undone,bar}.png.
. "$(dirname "$0")/lib.sh"
healing_brush_on_spot heal_brush_open 40

heal_click "$SX" "$SY" 1
until_spot heal_brush_healed near
echo "healed: $LEVEL"
# The pointer off the photo, so the brush's outline does not cover the spot on the screens.
xdotool mousemove --sync $((SX - 400)) "$SY" || fail "xdotool"

# faded NAME: retakes NAME until the spot lies well between its dark and the grey beside it.
faded() {
  fd_deadline=$(($(now_ms) + 60000))
  while :; do
    LEVEL=$(grey "$1" $SPOT) || exit 1
    [ "$LEVEL" -gt $((open_spot + 12)) ] && [ "$LEVEL" -lt $((open_near - 12)) ] && return 0
    [ "$(now_ms)" -lt "$fd_deadline" ] || fail "$1: the spot stays at $LEVEL ($open_spot, beside it $open_near)"
    sleep 0.2
  done
}
changes() { count_lines "edit: history Healing Stroke Change"; }

# The opacity's popup opened (its arrow beside the number), and the slider's handle (at 100, the
# groove's right end) dragged to a third of the groove.
trace_mark
click_traced "edit: brush bar retouchBrushOpacityPopup"
wait_trace_after "$MARK" "edit: brush bar retouchBrushOpacitySlider " 30
sleep 0.3
set -- $(last_line "edit: brush bar retouchBrushOpacitySlider " | sed 's/.*retouchBrushOpacitySlider //')
[ "$3" -ge 120 ] || fail "the opacity's slider is $3 px wide"
OX=$(($1 + $3 - 5)) OY=$(($2 + $4 / 2)) TX=$(($1 + $3 / 3))
trace_mark
xdotool mousemove --sync "$OX" "$OY" mousedown 1 || fail "xdotool"
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --sync $((OX + (TX - OX) * step / 8)) "$OY" || fail "xdotool"
  sleep 0.05
done
faded heal_brush_sliding
echo "sliding: $LEVEL"
[ "$(changes)" -eq 0 ] || fail "a step made while the slider is held"
xdotool mouseup 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: history Healing Stroke Change" 30
# The popup closed (no heal deselected by the key).
xdotool key Escape || fail "xdotool"
sleep 0.3
[ "$(count_lines "edit: heal selected none")" -eq 0 ] || fail "Escape went past the popup"
PUSHED=$(last_line "edit: heal opacity ")
echo "$PUSHED" | grep -q " pushed\$" || fail "the opacity made no step: $PUSHED"
[ "$(changes)" -eq 1 ] || fail "the slide made not one step"
[ "$(count_lines "edit: history Heal Stroke")" -eq 1 ] || fail "the slider painted a stroke"
faded heal_brush_faded
echo "faded: $LEVEL ($PUSHED)"

# The feather typed: one more step.
trace_mark
brush_bar_value retouchBrushFeather 0
wait_trace_after "$MARK" "edit: heal feather 0 pushed" 30
wait_trace_after "$MARK" "edit: history Healing Stroke Change" 30
[ "$(changes)" -eq 2 ] || fail "the feather made not one step"
screenshot heal_brush_feather >/dev/null || exit 1

# Twice back: the heal as painted, the spot healed; the pointer over the photo again, the bar
# shows the heal's opacity as it is.
xdotool mousemove --sync $((SX - 400)) "$SY" || fail "xdotool"
for undo in 1 2; do
  trace_mark
  xdotool key ctrl+z || fail "xdotool"
  wait_trace_after "$MARK" "edit: undo Healing Stroke Change" 30
done
until_spot heal_brush_undone near
echo "undone: $LEVEL"
xdotool mousemove --sync $((SX + 60)) $((SY + 60)) || fail "xdotool"
xdotool mousemove --sync $((SX + 70)) $((SY + 60)) || fail "xdotool"
wait_trace_after "$MARK" "edit: heal brush from selected opacity 100 " 30
xdotool mousemove --sync $((SX - 400)) "$SY" || fail "xdotool"
sleep 0.5
screenshot heal_brush_bar >/dev/null || exit 1

# None selected (the heal clicked where it lies, which moves nothing, then Escape): the slider
# sets the next strokes alone.
trace_mark
xdotool mousemove --sync "$SX" "$SY" click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: heal drag destination" 30
xdotool mousemove --sync $((SX + 60)) $((SY + 60)) || fail "xdotool"
xdotool key Escape || fail "xdotool"
wait_trace_after "$MARK" "edit: heal selected none" 30
brush_bar_value retouchBrushOpacity 50
sleep 1
[ "$(count_lines "edit: heal opacity ")" -eq 1 ] || fail "the opacity reached a heal with none selected: $(last_line "edit: heal opacity ")"
[ "$(changes)" -eq 2 ] || fail "a step made with no heal selected"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
