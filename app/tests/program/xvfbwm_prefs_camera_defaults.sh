#!/bin/sh
# Under an X server with a window manager, from a fresh home with two raw photos of two cameras in
# the catalogue: Edit > Preferences... shows on its Files tab the per-camera defaults table, a
# row per camera with "Default" as its preset and RAW as its file types. Screens in
# <build>/screenshots/prefs_camera_defaults/.
. "$(dirname "$0")/lib.sh"
menus_fresh prefs_camera_defaults 1
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$P0/alpha.dng" --size 64x48 --make Zelk --model "Camera Alpha" >/dev/null ||
  fail "dnggen alpha"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$P0/beta.dng" --size 64x48 --make Zelk --model "Camera Beta" >/dev/null ||
  fail "dnggen beta"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
menus_start
open_menu Edit
wait_trace "browse: menu item Edit|Preferences... " 30
set -- $(last_line "browse: menu item Edit|Preferences... " | sed 's/.*Preferences\.\.\. //')
xdotool mousemove --sync "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" click 1 || fail "xdotool click on Preferences..."
prefs=$(wait_window 60 --onlyvisible --name '^Preferences$') || fail "no Preferences window"
wait_trace "prefs: camera default Camera Alpha||Default|RAW" 30
wait_trace "prefs: camera default Camera Beta||Default|RAW" 30
xdotool windowactivate --sync "$prefs" 2>/dev/null
sleep 0.5
# The Files tab is the second: one step on from General.
xdotool key ctrl+Tab || fail "xdotool ctrl+Tab"
sleep 1
shot files_tab
xdotool windowactivate --sync "$prefs" key Escape 2>/dev/null || xdotool windowclose "$prefs"
