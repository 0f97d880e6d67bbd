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
extras_manager_tab brushshapes
extras_import "$T/brushes" '"v2.abr" "v6.abr"' "Mine"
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
xdotool windowactivate --sync "$DLG" 2>/dev/null
xdotool key alt+c || fail "xdotool alt+c on Close"
echo "four brush tips imported"
