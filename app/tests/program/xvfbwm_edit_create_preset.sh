#!/bin/sh
# Under an X server with a window manager: a plain raw opened in the edit module and brightened by
# the stored preset "Bright" (Settings > Apply Preset). Settings > Create Preset... asks a name in
# "Create Preset"; "Mine" is kept as one history step ("Save Preset 'Mine'") and listed by Settings >
# Apply Preset beside "Bright". Reset Develop Settings makes the photo plain again; Apply Preset >
# Mine brightens it as before. The screens are kept as
# <build>/screenshots/edit_create_preset_{start,bright,form,listed,reset,mine}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
bright_preset_edit edit_create_preset_start

edit_pick Settings "Apply Preset"
edit_item "Apply Preset" Bright
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_trace "edit: history Replace Filter 'Bright'" 30
until_mean edit_create_preset_bright 60 '[ "$MEAN" -gt $((PLAIN + 15)) ]'
BRIGHT=$MEAN

edit_pick Settings "Create Preset..."
wait_window 30 --onlyvisible --pid "$P" --name "Create Preset" >/dev/null || fail "no Create Preset form"
xdotool type Mine || fail "xdotool"
screenshot edit_create_preset_form >/dev/null
xdotool key Return || fail "xdotool"
wait_trace "edit: history Save Preset 'Mine'" 30

# Apply Preset lists it beside the stored one.
shown=$(grep -cF "edit: menu item Apply Preset|Mine " "$T/trace")
edit_pick Settings "Apply Preset"
deadline=$(($(now_ms) + 30000))
until [ "$(grep -cF "edit: menu item Apply Preset|Mine " "$T/trace")" -gt "$shown" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "Apply Preset does not list Mine"
  sleep 0.05
done
grep -qF "edit: menu item Apply Preset|Bright " "$T/trace" || fail "Apply Preset lost Bright"
sleep 0.3
screenshot edit_create_preset_listed >/dev/null
xdotool key Escape Escape || fail "xdotool"

edit_pick Settings "Reset Develop Settings"
wait_trace "edit: history Reset Develop Settings" 30
until_mean edit_create_preset_reset 60 '[ "$MEAN" -lt $((PLAIN + 5)) ] && [ "$MEAN" -gt $((PLAIN - 5)) ]'
edit_pick Settings "Apply Preset"
edit_item "Apply Preset" Mine
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_trace "edit: history Replace Filter 'Mine'" 30
until_mean edit_create_preset_mine 60 '[ "$MEAN" -gt $((BRIGHT - 5)) ] && [ "$MEAN" -lt $((BRIGHT + 5)) ]'
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
