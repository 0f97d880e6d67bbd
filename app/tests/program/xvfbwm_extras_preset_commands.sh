#!/bin/sh
# Under an X server with a window manager, from a fresh home holding the preset categories
# "Journeys" (with "Night" below it and the preset "Sunny"): File > Manage Extras..., Presets tab;
# Add with nothing chosen makes "New Category" in edit, typed "Weddings"; Journeys renamed to
# "Trips" with Rename; Weddings deleted with Delete (the question answered OK); Trips exported with
# Export... to a path typed into the file chooser, which ends with the "Success" box and a package
# with the one preset; Import... of a preset file typed into its chooser goes into the category
# the picker offers (Trips). Afterwards the store holds Trips with Night and Dawn, no Weddings. Screens in
# <build>/screenshots/extras_preset_commands/.
. "$(dirname "$0")/lib.sh"
menus_fresh extras_preset_commands 1
QP=$(dirname "$VINTREL")/../tools/qvpresets/qvpresets
[ -x "$QP" ] || fail "no $QP (build qvpresets)"
uuid_of() { sed -n 's/.*"uuid":"\([^"]*\)".*/\1/p'; }
JOURNEYS=$("$QP" category add "Journeys" | uuid_of)
[ -n "$JOURNEYS" ] || fail "qvpresets category add Journeys"
"$QP" category add "Night" --parent "$JOURNEYS" >/dev/null || fail "qvpresets category add Night"
printf '<?xml version="1.0"?><plist version="1.0"><dict/></plist>\n' >"$ZELK_HOME/sunny.xml"
"$QP" preset add --category "$JOURNEYS" --name "Sunny" --data "$ZELK_HOME/sunny.xml" >/dev/null || fail "qvpresets preset"
OUT="$T/outside"
mkdir -p "$OUT" || fail "no folder outside the home"

click_row() { click_traced "extras: preset row presets $1"; }

menus_start
open_menu File
wait_trace "browse: menu item File|Manage Extras... " 30
line=$(last_line "browse: menu item File|Manage Extras... ")
set -- ${line#*"Manage Extras... "}
xdotool mousemove --sync "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" click 1 || fail "xdotool click on Manage Extras..."
wait_trace "extras: tab button presets " 60
dlg=$(wait_window 60 --onlyvisible --pid "$P" --name '^Extras Manager$') || fail "no Extras Manager"
click_traced "extras: tab button presets"
wait_trace "extras: preset tree presets " 30
presets_wait_rows "0:Journeys"

shot presets_tab >/dev/null
# Add with nothing chosen: "New Category" in edit, named Weddings.
presets_click_button add
presets_wait_rows "0:Journeys|0:New Category"
sleep 0.3
xdotool key --delay 60 ctrl+a && xdotool type --delay 60 "Weddings" && xdotool key Return || fail "xdotool"
presets_wait_rows "0:Journeys|0:Weddings"
shot added >/dev/null

# Journeys renamed to Trips.
click_row Journeys
presets_click_button rename
sleep 0.3
xdotool key --delay 60 ctrl+a && xdotool type --delay 60 "Trips" && xdotool key Return || fail "xdotool"
presets_wait_rows "0:Trips|0:Weddings"

# Weddings deleted after the question.
click_row Weddings
presets_click_button delete
ask=$(wait_window 30 --onlyvisible --pid "$P" --name '^Delete Preset Category$') || fail "no question before the delete"
sleep 0.3
shot delete_question >/dev/null
xdotool windowactivate --sync "$ask" 2>/dev/null
xdotool key Return || fail "xdotool Return on OK"
presets_wait_rows "0:Trips"

# Trips exported to a typed path.
click_row Trips
trace_mark
presets_click_button export
chooser=$(wait_window 30 --onlyvisible --pid "$P" --name '^Export Preset Category Location$') || fail "no file chooser for the export"
sleep 0.5
xdotool windowactivate --sync "$chooser" 2>/dev/null
xdotool key ctrl+a && xdotool type --delay 20 "$OUT/TripsPackage.QVPreset" && xdotool key Return || fail "xdotool"
wait_trace_after "$MARK" "presets: exported 1 presets 0 extras $OUT/TripsPackage/TripsPackage.QVPreset" 60
done=$(wait_window 30 --onlyvisible --pid "$P" --name '^Success$') || fail "no Success box after the export"
sleep 0.3
shot exported >/dev/null
xdotool windowactivate --sync "$done" 2>/dev/null
xdotool key Return || fail "xdotool Return on the Success box"
[ -f "$OUT/TripsPackage/TripsPackage.QVPreset" ] || fail "no package written"
QT=$(dirname "$VINTREL")/../tools/qvtool/qvtool
"$QT" zip list "$OUT/TripsPackage/TripsPackage.QVPreset" >"$T/listed" || fail "qvtool zip list"
grep -q "TripsPackage/Raw Presets/Sunny.qvpreset" "$T/listed" || fail "the package holds no Sunny: $(cat "$T/listed")"
# Import... of a preset file typed into the chooser, into the category the picker offers (Trips).
DATA='<?xml version="1.0"?><plist version="1.0"><dict><key>dawn</key><true/></dict></plist>'
printf '{"format":"zelk-preset","version":1,"uuid":"0b6c2f1e-7d4a-4e5b-9c3d-2a1f0e9d8c7b","name":"Dawn","usage":2,"pluginIDs":[],"visible":true,"categories":[],"data":"%s"}\n' \
  "$(printf '%s' "$DATA" | base64 -w0)" >"$OUT/Dawn.qvpreset"
xdotool windowactivate --sync "$dlg" 2>/dev/null
trace_mark
presets_click_button import
chooser=$(wait_window 30 --onlyvisible --pid "$P" --name '^Import Presets$') || fail "no file chooser for the import"
sleep 0.5
xdotool windowactivate --sync "$chooser" 2>/dev/null
xdotool type --delay 20 "$OUT/Dawn.qvpreset" && xdotool key Return || fail "xdotool"
picker=$(wait_window 30 --onlyvisible --pid "$P" --name '^Select Category$') || fail "no category picker for the import"
sleep 0.3
shot import_picker >/dev/null
xdotool windowactivate --sync "$picker" 2>/dev/null
xdotool key Return || fail "xdotool Return on OK"
wait_trace_after "$MARK" "presets: imported 1 not imported 0" 60
summary=$(wait_window 30 --onlyvisible --pid "$P" --name '^Preset Import$') || fail "no summary after the import"
sleep 0.3
shot imported >/dev/null
xdotool windowactivate --sync "$summary" 2>/dev/null
xdotool key Return || fail "xdotool Return on the summary"
sleep 0.3
shot tab_after >/dev/null
stop
TRIPS=$("$QP" tree | grep -F '"name":"Trips"' | uuid_of)
"$QP" preset list "$TRIPS" | grep -q '"name":"Dawn"' || fail "Trips does not hold the imported Dawn: $("$QP" preset list "$TRIPS")"
tree=$("$QP" tree)
echo "$tree" | grep -q '"name":"Trips"' || fail "no Trips in the store: $tree"
echo "$tree" | grep -F '"name":"Night"' | grep -q '"depth":1' || fail "Night does not lie in Trips: $tree"
! echo "$tree" | grep -q '"name":"Weddings"' || fail "Weddings is still stored: $tree"
echo "extras preset commands: $(presets_rows)"
