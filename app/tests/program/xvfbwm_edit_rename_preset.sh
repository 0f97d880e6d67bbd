#!/bin/sh
# Under an X server with a window manager: a plain raw opened in the edit module with the preset
# "Bright" in the preset store. A right click selects Bright in the preset browser (its menu is
# closed again); Settings > Rename Preset..., enabled now, asks for the name over the window with
# the old one proposed, and "Evening" typed there is the preset's name from then on: the browser
# lists Evening and no Bright, and Apply Selected Preset applies it as one step under its new name.
# The screens are kept as <build>/screenshots/edit_rename_preset_{start,menu,dialog,renamed}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
bright_preset_edit edit_rename_preset_start

# grid_cell NAME: sets CELL to the preset's cell "X Y W H" on the screen, from the grid's last line.
grid_cell() {
  gc_name=$1
  gc_line=$(last_line "browser: preset grid " | sed 's/.*browser: preset grid //')
  set -- $gc_line
  gc_cell=$(echo "$gc_line" | sed 's/.* cells //' | tr '|' '\n' | grep "^$gc_name:" | head -n 1 | cut -d: -f2- | tr ':' ' ')
  [ -n "$gc_cell" ] || return 1
  CELL=$(echo "$1 $2 $gc_cell" | awk '{ print $1 + $3, $2 + $4, $5, $6 }')
}
# settings_item TEXT: opens the Settings menu and sets X, Y to TEXT's entry, which must be enabled.
settings_item() {
  edit_title Settings
  si_shown=$(count_lines "edit: menu item Settings|$1 ")
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
  wait_more "$si_shown" "edit: menu item Settings|$1 " 30
  last_line "edit: menu item Settings|$1 " | grep -q " enabled " || fail "$1 is disabled: $(last_line "edit: menu item Settings|$1 ")"
  edit_item Settings "$1"
}

wait_trace "browser: preset grid " 60
grid_cell Bright || fail "the grid lists no Bright: $(last_line "browser: preset grid ")"
box_centre "x $CELL" 2
xdotool mousemove --sync "$X" "$Y" click 3 || fail "xdotool"
wait_trace "browser: preset menu item Apply Preset|" 30
xdotool key Escape || fail "xdotool"
sleep 0.3

settings_item "Rename Preset..."
screenshot edit_rename_preset_menu >/dev/null
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
wait_window 30 --onlyvisible --name '^Rename Preset$' >/dev/null || fail "no Rename Preset dialog"
sleep 0.3
screenshot edit_rename_preset_dialog >/dev/null
# The name field has the focus with the old name selected: typing replaces it.
xdotool key ctrl+a || fail "xdotool"
xdotool type --delay 20 Evening || fail "xdotool"
xdotool key Return || fail "xdotool"
deadline=$(($(now_ms) + 30000))
until grid_cell Evening && ! grid_cell Bright; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the grid does not list Evening alone: $(last_line "browser: preset grid ")"
  sleep 0.05
done
sleep 0.5
screenshot edit_rename_preset_renamed >/dev/null

# Still selected: applying the selection applies the renamed preset, one step.
steps=$(count_lines "edit: history ")
settings_item "Apply Selected Preset"
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
wait_trace "edit: history Replace Filter 'Evening'" 30
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] || fail "Apply Selected Preset made $(($(count_lines "edit: history ") - steps)) steps"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
