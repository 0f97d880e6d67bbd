#!/bin/sh
# Under an X server with a window manager: a six-patch chart (red, green, blue / cyan, magenta,
# yellow) opened in the edit module; on the Effects tab "Color Adjustment" (its pane's title) found
# by that name in the picker and added changes nothing yet; its Blue target chosen (no step) and its
# Saturation typed as -100 turns the blue patch grey and leaves the red and yellow patches; one
# "edit: history" step, which Ctrl+Z takes back on the screen. Then "Color Enhancer" added, its
# Green target's Saturation typed as -100 turns the green patch grey, one step.
# The screens are kept as <build>/screenshots/edit_effects_targets_{start,added,blue,undo,green}.png.
. "$(dirname "$0")/lib.sh"
patches_in_edit

screenshot edit_effects_targets_start >/dev/null
RED0=$(patch_colours edit_effects_targets_start 0)
YELLOW0=$(patch_colours edit_effects_targets_start 5)
BLUE0=$(patch_chroma edit_effects_targets_start 2)
[ "$BLUE0" -gt 100 ] || fail "the blue patch is not blue: chroma $BLUE0"

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "adjustment" "Color Adjustment"
sleep 1
screenshot edit_effects_targets_added >/dev/null
[ "$(near_levels "$(patch_colours edit_effects_targets_added 0)" "$RED0")" = ok ] || fail "adding it moved the red patch"

steps=$(count_lines "edit: history ")
wait_trace "pane: button btnBlue " 30
click_traced "pane: button btnBlue"
sleep 0.5
[ "$(count_lines "edit: history ")" -eq "$steps" ] || fail "choosing the blue target made a step"
typed_step satSlider -100 "Blue Saturation -100"
deadline=$(($(now_ms) + 60000))
while :; do
  screenshot edit_effects_targets_blue >/dev/null
  BLUE=$(patch_chroma edit_effects_targets_blue 2)
  [ "$BLUE" -le 6 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "blue saturation -100: the blue patch's chroma stays $BLUE"
  sleep 0.3
done
[ "$(near_levels "$(patch_colours edit_effects_targets_blue 0)" "$RED0")" = ok ] || fail "the red patch moved"
[ "$(near_levels "$(patch_colours edit_effects_targets_blue 5)" "$YELLOW0")" = ok ] || fail "the yellow patch moved"

xdotool mousemove $((X0 + W / 2)) $((Y0 + H + 30)) click 1 || fail "xdotool"
sleep 0.3
xdotool key ctrl+z || fail "xdotool ctrl+z"
deadline=$(($(now_ms) + 60000))
while :; do
  screenshot edit_effects_targets_undo >/dev/null
  BACK=$(patch_chroma edit_effects_targets_undo 2)
  [ $((BACK - BLUE0)) -le 3 ] && [ $((BLUE0 - BACK)) -le 3 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "undo left the blue patch's chroma at $BACK, not $BLUE0"
  sleep 0.3
done
echo "blue patch chroma $BLUE0 -> $BLUE -> $BACK after undo"

GREEN0=$(patch_chroma edit_effects_targets_undo 1)
add_effect "vivid" "Color Enhancer"
# The enhancer's own pane, above the gradient's pane with its Green target and Saturation field.
wait_trace_after "$MARK" "pane: button btnGreen " 30
wait_trace_after "$MARK" "pane: edit satSlider " 30
sleep 1
field=$(highest_traced "pane: edit satSlider")
click_centre $(highest_traced "pane: button btnGreen")
sleep 0.5
typed_step satSlider -100 "Green Saturation -100" "$field"
deadline=$(($(now_ms) + 60000))
while :; do
  screenshot edit_effects_targets_green >/dev/null
  GREEN=$(patch_chroma edit_effects_targets_green 1)
  [ "$GREEN" -le 6 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "green saturation -100: the green patch's chroma stays $GREEN"
  sleep 0.3
done
[ "$(near_levels "$(patch_colours edit_effects_targets_green 0)" "$RED0")" = ok ] || fail "the enhancer moved the red patch"
echo "green patch chroma $GREEN0 -> $GREEN"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
