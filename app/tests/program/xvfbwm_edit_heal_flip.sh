#!/bin/sh
# Under an X server with a window manager: a grey gradient with a dark 12-pixel spot opens in the
# edit module; with the Healing Brush a click heals the spot (one "Heal Stroke" step). The bar's
# Source menu (its button enabled while the heal is selected): Flip Horizontal, Flip Vertical and
# Restart each make one "Healing Stroke Change" step (the source mirrored left to right, top to
# bottom, then picked afresh) and the spot stays healed; Ctrl+Z three times gives the heal as it was painted, once more the spot back. The
# screens are kept as <build>/screenshots/heal_flip_{open,healed,flipped,restarted,undone,spot}.png.
. "$(dirname "$0")/lib.sh"
healing_brush_on_spot heal_flip_open 40

heal_click "$SX" "$SY" 1
until_spot heal_flip_healed near
echo "healed: $LEVEL"
# The pointer off the photo, so the brush's outline does not cover the spot on the screens.
xdotool mousemove --sync $((SX - 400)) "$SY" || fail "xdotool"

# bar_step ITEM WORD N SHOT: the bar's Source menu opened and its ITEM-th entry taken, its trace
# "edit: heal WORD pushed", the Nth change step, the spot still healed on SHOT.
bar_step() {
  trace_mark
  click_traced "edit: brush bar mHealSourceButton"
  sleep 0.5
  bs_item=0
  while [ "$bs_item" -lt "$1" ]; do
    xdotool key Down || fail "xdotool"
    bs_item=$((bs_item + 1))
  done
  xdotool key Return || fail "xdotool"
  wait_trace_after "$MARK" "edit: heal $2 pushed" 30
  wait_trace_after "$MARK" "edit: history Healing Stroke Change" 30
  [ "$(grep -ac "edit: history Healing Stroke Change" "$T/trace")" -eq "$3" ] || fail "$2 made not one step"
  until_spot "$4" near
  echo "$2: $LEVEL"
}
bar_step 1 "flipped horizontal" 1 heal_flip_flipped
bar_step 2 "flipped vertical" 2 heal_flip_flipped
bar_step 3 restarted 3 heal_flip_restarted
[ "$(grep -ac "edit: history Heal Stroke" "$T/trace")" -eq 1 ] || fail "a bar button painted a stroke"

# Undone three times: the heal as painted, still healing the spot; once more, the spot back.
for undo in 1 2 3; do
  trace_mark
  xdotool key ctrl+z || fail "xdotool"
  wait_trace_after "$MARK" "edit: undo Healing Stroke Change" 30
done
until_spot heal_flip_undone near
trace_mark
xdotool key ctrl+z || fail "xdotool"
wait_trace_after "$MARK" "edit: undo Heal Stroke" 30
until_spot heal_flip_spot dark
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
