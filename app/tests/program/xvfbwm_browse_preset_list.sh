#!/bin/sh
# Under an X server with a window manager: the browse module with a preset "Bright" in the preset
# store and the Presets tab open. View > Preset Browser > List, reached with the keyboard, turns
# the preset browser's cells into rows (40 px tall) and is remembered for the next start. The
# screens are kept as <build>/screenshots/browse_preset_list_{menu,rows}.png.
. "$(dirname "$0")/lib.sh"
plain_with_bright
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
wait_trace "browse: menu title Help "
wait_trace "window: left tab Presets " 30
box_centre "$(last_line "window: left tab Presets ")" 6
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
deadline=$(($(now_ms) + 60000))
until last_line "browser: preset grid " | grep -q " cells .*Bright:"; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the Presets tab does not list Bright"
  sleep 0.05
done
last_line "browser: preset grid " | grep -qE "Bright:[0-9]+:[0-9]+:[0-9]+:40(\||$)" && fail "rows before the list was chosen"
# The View menu of the grid: Bigger and Smaller Thumbnails (the grid's size is in the middle of its
# range: both enabled), the zoom entries (disabled: the keys pass them), then the Preset Browser
# submenu; Right opens it at Thumbnail, Down is List.
open_menu View
xdotool key --delay 150 Down Down Down Right || fail "xdotool"
screenshot browse_preset_list_menu >/dev/null
xdotool key --delay 150 Down Return || fail "xdotool"
deadline=$(($(now_ms) + 30000))
until last_line "browser: preset grid " | grep -qE "Bright:[0-9]+:[0-9]+:[0-9]+:40(\||$)"; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the cells are not rows: $(last_line "browser: preset grid ")"
  sleep 0.05
done
sleep 0.3
screenshot browse_preset_list_rows >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$("$QS" get PresetBrowserViewMode | tr -d ' \n')" = 1 ] || fail "the list view is not stored"
