#!/bin/sh
# Under an X server with a window manager: a plain raw in the browse grid and a preset "Bright" in
# the preset store. With the raw selected and the Presets tab open, a right click on Bright's cell
# opens the browser's menu of the browse module (Apply Preset, and Update Preset with Current
# Settings..., disabled for a photo without settings); its Apply Preset gives
# the photo Bright's settings as one step. The screen is kept as <build>/screenshots/browse_preset_menu.png.
. "$(dirname "$0")/lib.sh"
plain_with_bright
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "window: left tab Presets " 30
box_centre "$(last_line "window: left tab Presets ")" 6
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
grid_cell plain.dng
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
# The preset browser knows the selected photo: its last notice names one (the tab's opening may
# have told it before the click, which then changes nothing).
deadline=$(($(now_ms) + 30000))
until last_line "browse: preset browser " | grep -q "browse: preset browser [0-9a-f-]* notice"; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the preset browser was not told of the selected photo"
  sleep 0.05
done

# Bright's cell in the preset grid, from its last trace line.
deadline=$(($(now_ms) + 60000))
until last_line "browser: preset grid " | grep -q " cells .*Bright:"; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the Presets tab does not list Bright"
  sleep 0.05
done
line=$(last_line "browser: preset grid " | sed 's/.*browser: preset grid //')
set -- $line
cell=$(echo "$line" | sed 's/.* cells //' | tr '|' '\n' | grep '^Bright:' | head -n 1 | cut -d: -f2- | tr ':' ' ')
set -- $1 $2 $cell
xdotool mousemove --sync $(($1 + $3 + $5 / 2)) $(($2 + $4 + $6 / 2)) click 3 || fail "xdotool"
wait_trace "browser: preset menu item Update Preset with Current Settings...|" 30
menu=$(grep -aF "browser: preset menu item " "$T/trace" | sed 's/.*browser: preset menu item //' | cut -d'|' -f1 | tr '\n' ',')
[ "$menu" = "Apply Preset,Update Preset with Current Settings...," ] || fail "the menu offers: $menu"
last_line "browser: preset menu item Update Preset" | grep -q " disabled$" ||
  fail "Update Preset is enabled for a photo without settings"
screenshot browse_preset_menu >/dev/null
set -- $(last_line "browser: preset menu item Apply Preset|" | sed 's/.*Apply Preset|//')
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
# The photo's settings record: Bright's exposure.
guid=$("$QC" list "$P0" | grep -F '/plain.dng"' | sed 's/.*"guid":"\([^"]*\)".*/\1/')
[ -n "$guid" ] || fail "plain.dng is not catalogued"
deadline=$(($(now_ms) + 60000))
until sqlite3 "$DB" "SELECT CAST(data AS TEXT) FROM photo_settings WHERE photo_guid = '$guid' AND usage = 1;" |
  tr -d ' \t\n' | grep -qF '<key>ToneEnhancerExposure</key><real>1.5</real>'; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the photo did not get Bright's settings"
  sleep 0.2
done
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
