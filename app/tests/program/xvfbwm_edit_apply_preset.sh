#!/bin/sh
# Under an X server with a window manager: a preset "Bright" in the preset store (the settings of
# another raw brightened by an edit) and a plain raw opened in the edit module. Settings > Apply
# Preset lists the preset; picking it brightens the photo on the screen as one history step
# ("Replace Filter 'Bright'"); Ctrl+Z gives the photo its plain look back and Ctrl+Shift+Z the
# preset's. The Settings menu's resets and copy follow the photo: off while it is at its defaults,
# then reset all, copy and the develop reset on (the effects reset stays off). Each step's screen
# is kept in <build>/screenshots/edit_apply_preset_*.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
bright_preset_edit edit_apply_preset_start

edit_title Settings
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
edit_item Settings "Apply Preset"
# state ITEM: the newest traced state of the Settings menu's item.
state() { grep -F "edit: menu item Settings|$1 " "$T/trace" | tail -n 1 | awk '{ print $(NF - 1) }'; }
for item in "Reset All Settings" "Reset Develop Settings" "Copy Settings"; do
  [ "$(state "$item")" = disabled ] || fail "$item is enabled on a photo at its defaults"
done
grep -F "edit: menu item Settings|Apply Preset " "$T/trace" | tail -n 1 | grep -q " enabled " ||
  fail "Apply Preset is disabled with a photo open"
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
edit_item "Apply Preset" Bright
grep -F "edit: menu item Apply Preset|Bright " "$T/trace" | tail -n 1 | grep -q " enabled " || fail "Bright is disabled"
screenshot edit_apply_preset_menu >/dev/null
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_trace "edit: history Replace Filter 'Bright'" 30
until_mean edit_apply_preset_applied 60 '[ "$MEAN" -gt $((PLAIN + 15)) ]'
BRIGHT=$MEAN

xdotool key ctrl+z || fail "xdotool"
until_mean edit_apply_preset_undo 60 '[ "$MEAN" -lt $((PLAIN + 5)) ] && [ "$MEAN" -gt $((PLAIN - 5)) ]'
xdotool key ctrl+shift+z || fail "xdotool"
until_mean edit_apply_preset_redo 60 '[ "$MEAN" -gt $((BRIGHT - 5)) ] && [ "$MEAN" -lt $((BRIGHT + 5)) ]'

# The Settings menu opened again: its entries traced once more, with the edited photo's states, the
# last of them Apply Preset.
shown=$(grep -cF "edit: menu item Settings|Apply Preset " "$T/trace")
edit_title Settings
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
deadline=$(($(now_ms) + 30000))
until [ "$(grep -cF "edit: menu item Settings|Apply Preset " "$T/trace")" -gt "$shown" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the Settings menu was not traced again"
  sleep 0.05
done
screenshot edit_apply_preset_settings_edited >/dev/null
for item in "Reset All Settings" "Reset Develop Settings" "Copy Settings"; do
  [ "$(state "$item")" = enabled ] || fail "$item is disabled on an edited photo"
done
[ "$(state "Reset Effects Settings")" = disabled ] || fail "Reset Effects Settings is enabled without effects"
xdotool key Escape || fail "xdotool"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
