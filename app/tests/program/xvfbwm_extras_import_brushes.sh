#!/bin/sh
# Under an X server with a window manager, from a fresh home: two brush files (".abr", made by the
# fixtures' generator: versions 2 and 6) chosen for Import... on the Extras Manager's Brush Shapes
# tab, into a new category. Each 8-bit brush becomes a grey tip under its own name (the 16-bit one
# is passed over), the progress window's stage line names each step, and the tab lists the
# category with its four tips. Screens in <build>/screenshots/extras_import_brushes/.
. "$(dirname "$0")/lib.sh"
menus_fresh extras_import_brushes 1
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
mkdir -p "$T/brushes" || fail "no folder of brush files"
/usr/bin/python3 "$SRC/tests/fixtures/brushgen.py" "$T/brushes" >/dev/null || fail "brushgen"

menus_start
open_menu File
wait_trace "browse: menu item File|Manage Extras... " 30
set -- $(last_line "browse: menu item File|Manage Extras... " | sed 's/.*Manage Extras\.\.\. //')
trace_mark
xdotool mousemove --sync "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" click 1 || fail "xdotool click on Manage Extras..."
wait_trace_after "$MARK" "extras: tab button brushshapes " 60
dlg=$(xdotool search --onlyvisible --pid "$P" --name '^Extras Manager$' | head -n 1)
[ -n "$dlg" ] || fail "no Extras Manager"
trace_mark
click_traced "extras: tab button brushshapes"
wait_trace_after "$MARK" "extras: tab brushshapes " 30

# Import...: the folder typed into the chooser, then the two names.
shown=$(windows_shown)
xdotool windowactivate --sync "$dlg" 2>/dev/null
xdotool key alt+i || fail "xdotool alt+i on Import"
wait_windows_more "$shown" 30
sleep 0.5
xdotool type --delay 20 "$T/brushes/" || fail "xdotool type the folder"
xdotool key Return || fail "xdotool Return on the folder"
sleep 1
xdotool type --delay 20 '"v2.abr" "v6.abr"' || fail "xdotool type the names"
shot chooser >/dev/null
xdotool key Return || fail "xdotool Return in the chooser"
deadline=$(($(now_ms) + 30000))
until xdotool search --onlyvisible --pid "$P" --name '^Import Brush Shapes$' >/dev/null 2>&1; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "no category prompt after the chooser"
  sleep 0.1
done
sleep 0.3
xdotool key ctrl+a || fail "xdotool ctrl+a"
xdotool type --delay 20 "Mine" || fail "xdotool type the category"
trace_mark
xdotool key Return || fail "xdotool Return in the prompt"
wait_trace_after "$MARK" "extras: imported brushshapes " 120
done_line=$(last_line "extras: imported brushshapes ")
echo "$done_line"
case $done_line in *"extras: imported brushshapes 4 files 0 refused") ;; *) fail "not four tips stored: $done_line" ;; esac
for step in "Saving Large: Soft Round" "Saving Large: Soft Edge" "Saving Large: Chalk" "Saving Large: Spray"; do
  tail -n +"$((MARK + 1))" "$T/trace" | grep -qF "extras: step $step" || fail "no step \"$step\""
done
folder=$(find "$ZELK_HOME" -type d -path '*/Brushes/Mine' | head -n 1)
[ -n "$folder" ] || fail "no category Mine"
for tip in "Soft Round.png" "Soft Edge.png" "Chalk.png" "Spray.png"; do
  [ -f "$folder/$tip" ] || fail "no tip $tip: $(ls -a "$folder")"
done
[ -e "$folder/Deep.png" ] && fail "the 16-bit brush was stored"
wait_trace_after "$MARK" "extras: category brushshapes 4 Mine" 30
# The new category is chosen after the import: its four tips listed.
wait_trace_after "$MARK" "extras: list brushshapes 4 items Mine" 30
sleep 0.5
shot imported >/dev/null
xdotool windowactivate --sync "$dlg" 2>/dev/null
xdotool key alt+c || fail "xdotool alt+c on Close"
echo "four brush tips imported"
