#!/bin/sh
# Under an X server with a window manager: File > Manage Extras... opens the Extras Manager on its
# Textures tab; Import... takes a file typed into the file chooser and copies it (0600) into the
# user's extras, where the tab lists it; the file the user chose stays where it was; Close shuts
# the manager. Screens in <build>/screenshots/extras_manager/.
. "$(dirname "$0")/lib.sh"
menus_fresh extras_manager 2
mkdir -p "$T/outside" || fail "no folder outside the home"
made_picture "$T/outside/grain.png" -size 64x64 pattern:checkerboard || fail "no grain.png"
menus_start
before=$(windows_shown)
shown=$before
open_menu File
sleep 0.3
shot file_menu >/dev/null
# Manage Extras... is the menu's tenth entry: 225 pixels below the title's centre on this screen.
xdotool mousemove --sync "$((X + 60))" "$((Y + 225))" click 1 || fail "xdotool click on Manage Extras..."
wait_windows_more "$shown" 30
sleep 0.5
dlg=$(xdotool search --onlyvisible --pid "$P" --name '^Extras Manager$' | head -n 1)
[ -n "$dlg" ] || fail "File > Manage Extras... showed no Extras Manager"
shot manager_open >/dev/null
# Import...: the chooser takes the typed path.
shown=$(windows_shown)
xdotool windowactivate --sync "$dlg" 2>/dev/null
xdotool key alt+i || fail "xdotool alt+i on Import..."
wait_windows_more "$shown" 30
sleep 0.5
shot chooser >/dev/null
xdotool type --delay 20 "$T/outside/grain.png" || fail "xdotool type the path"
xdotool key Return || fail "xdotool Return in the chooser"
deadline=$(($(now_ms) + 20000))
copy=
while [ -z "$copy" ] && [ "$(now_ms)" -lt "$deadline" ]; do
  copy=$(find "$ZELK_HOME" -path '*/Textures/grain.png' -type f 2>/dev/null | head -n 1)
  sleep 0.1
done
[ -n "$copy" ] || fail "Import... put no grain.png in the user's Textures extras"
[ "$(stat -c %a "$copy")" = 600 ] || fail "the imported copy is $(stat -c %a "$copy"), not 600"
[ -f "$T/outside/grain.png" ] || fail "the chosen file was moved"
sleep 0.5
shot manager_imported >/dev/null
xdotool windowactivate --sync "$dlg" 2>/dev/null
xdotool key alt+c || fail "xdotool alt+c on Close"
# Back to the windows shown before the menu opened.
deadline=$(($(now_ms) + 10000))
while [ "$(windows_shown)" -gt "$before" ] && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.1; done
[ "$(windows_shown)" -le "$before" ] || { shot manager_left >/dev/null; fail "the Extras Manager stayed open"; }
shot manager_closed >/dev/null
echo "extras manager: imported $copy"
