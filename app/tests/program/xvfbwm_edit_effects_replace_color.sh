#!/bin/sh
# Under an X server with a window manager: a six-patch chart (red, green, blue / cyan, magenta,
# yellow) opened in the edit module; on the Effects tab "Replace Color" added from the picker
# changes nothing; its dropper clicked and then the red patch clicked makes red the target colour,
# one "edit: history" step, and the red patch takes the changed colour (the yellow the new bundle
# holds); the changed colour's Hue typed as 240 turns the red patch blue while the green and
# blue patches stay, one step, which Ctrl+Z takes back.
# The screens are kept as <build>/screenshots/edit_effects_replace_{start,added,picked,blue,undo}.png.
. "$(dirname "$0")/lib.sh"
patches_in_edit
# blue_less_red SHOT N: patch N's blue less its red.
blue_less_red() { patch_colours "$1" "$2" | awk '{ print $3 - $1 }'; }

screenshot edit_effects_replace_start >/dev/null
GREEN0=$(patch_colours edit_effects_replace_start 1)
BLUE0=$(patch_colours edit_effects_replace_start 2)
RED0=$(blue_less_red edit_effects_replace_start 0)

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "replace" "Replace Color"
sleep 1
screenshot edit_effects_replace_added >/dev/null
[ "$(blue_less_red edit_effects_replace_added 0)" -eq "$RED0" ] || fail "adding it changed the red patch"

# The dropper, then a click on the red patch: one step, red is the target.
steps=$(count_lines "edit: history ")
trace_mark
click_traced "pane: button sourceColorDropperBtn"
sleep 0.5
xdotool mousemove $((X0 + W / 6)) $((Y0 + H / 4)) click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: history Target Color" 30
sleep 0.5
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] || fail "the dropper made more than one step"
deadline=$(($(now_ms) + 60000))
while :; do
  screenshot edit_effects_replace_picked >/dev/null
  # The red patch takes the changed colour, a yellow: its green comes up.
  G=$(patch_colours edit_effects_replace_picked 0 | awk '{ print $2 }')
  [ "$G" -gt 120 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "the red patch did not take the changed colour: green $G"
  sleep 0.3
done

typed_step hueSlider 240 "Changed Color"
deadline=$(($(now_ms) + 60000))
while :; do
  screenshot edit_effects_replace_blue >/dev/null
  BLUE=$(blue_less_red edit_effects_replace_blue 0)
  [ "$BLUE" -gt 60 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "hue 240: the red patch's blue less red stays $BLUE"
  sleep 0.3
done
[ "$(near_levels "$(patch_colours edit_effects_replace_blue 1)" "$GREEN0")" = ok ] || fail "the green patch moved"
[ "$(near_levels "$(patch_colours edit_effects_replace_blue 2)" "$BLUE0")" = ok ] || fail "the blue patch moved"

xdotool mousemove $((X0 + W / 2)) $((Y0 + H + 30)) click 1 || fail "xdotool"
sleep 0.3
xdotool key ctrl+z || fail "xdotool ctrl+z"
deadline=$(($(now_ms) + 60000))
while :; do
  screenshot edit_effects_replace_undo >/dev/null
  BACK=$(blue_less_red edit_effects_replace_undo 0)
  [ "$BACK" -lt 0 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "undo left the red patch's blue less red at $BACK"
  sleep 0.3
done
echo "red patch blue-red $RED0 -> $BLUE -> $BACK after undo"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
