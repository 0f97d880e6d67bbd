#!/bin/sh
# Under an X server with a window manager: a six-patch chart (red, green, blue / cyan, magenta,
# yellow) opened in the edit module; on the Effects tab "Color Adjustment" (its pane's title) found
# by that name in the picker and added, "Adjust Saturation" chosen in its list and its target dropper clicked: a
# press on the blue patch and a drag to the left takes the blue patch's colour down and leaves the
# red and yellow patches, the pane shows the Blue target, and the drag is one "edit: history"
# step "Blue Saturation -N", which Ctrl+Z takes back on the screen.
# The screens are kept as <build>/screenshots/edit_effects_adjust_{start,drag,undo}.png.
. "$(dirname "$0")/lib.sh"
patches_in_edit

screenshot edit_effects_adjust_start >/dev/null
RED0=$(patch_colours edit_effects_adjust_start 0)
YELLOW0=$(patch_colours edit_effects_adjust_start 5)
BLUE0=$(patch_chroma edit_effects_adjust_start 2)
[ "$BLUE0" -gt 100 ] || fail "the blue patch is not blue: chroma $BLUE0"

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "adjustment" "Color Adjustment"
sleep 1
wait_trace "pane: combo comboHSB " 30
click_traced "pane: combo comboHSB"
sleep 0.6
xdotool type --delay 60 "Adjust S" || fail "xdotool type"
sleep 0.3
xdotool key Return || fail "xdotool key"
sleep 0.5

steps=$(count_lines "edit: history ")
trace_mark
wait_trace "pane: button btnDropper " 30
click_traced "pane: button btnDropper"
wait_trace_after "$MARK" "tools: current TWmd" 30
# Pressed on the blue patch, then pixel by pixel to the left: each event adds its distance from
# the press, in photo pixels, over 100000; about 330 screen pixels give about half the range.
BX=$((X0 + W * 5 / 6)) BY=$((Y0 + H / 4))
pixel_drag "$BX" "$BY" -1 330
wait_trace_after "$MARK" "edit: history Blue Saturation -" 60
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] || fail "the drag made $(($(count_lines "edit: history ") - steps)) steps"
STEP=$(last_line "edit: history Blue Saturation -")
deadline=$(($(now_ms) + 60000))
while :; do
  screenshot edit_effects_adjust_drag >/dev/null
  BLUE=$(patch_chroma edit_effects_adjust_drag 2)
  [ "$BLUE" -le $((BLUE0 * 3 / 4)) ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "the drag left the blue patch's chroma at $BLUE (from $BLUE0)"
  sleep 0.3
done
[ "$(near_levels "$(patch_colours edit_effects_adjust_drag 0)" "$RED0")" = ok ] || fail "the red patch moved"
[ "$(near_levels "$(patch_colours edit_effects_adjust_drag 5)" "$YELLOW0")" = ok ] || fail "the yellow patch moved"

undo_below
deadline=$(($(now_ms) + 60000))
while :; do
  screenshot edit_effects_adjust_undo >/dev/null
  BACK=$(patch_chroma edit_effects_adjust_undo 2)
  [ $((BACK - BLUE0)) -le 3 ] && [ $((BLUE0 - BACK)) -le 3 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "undo left the blue patch's chroma at $BACK, not $BLUE0"
  sleep 0.3
done
echo "blue patch chroma $BLUE0 -> $BLUE -> $BACK after undo (${STEP#*edit: history })"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
