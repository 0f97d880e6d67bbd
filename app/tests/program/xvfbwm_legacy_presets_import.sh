#!/bin/sh
# Under an X server with a window manager, from a fresh home holding the preset category "Old
# Looks": File > Manage Extras..., Presets tab, Old Looks chosen, Import... of two old effects
# presets typed into the chooser (Sepia.QVEffects: a split tone, a black and white with its toner
# and grain and a group layer; Broken.QVEffects: not a property list) into the category the picker
# offers. The summary says "Imported 1 presets with 1 errors." and why Broken was refused; the
# store then holds Sepia in Old Looks. Screens in <build>/screenshots/legacy_presets_import/.
. "$(dirname "$0")/lib.sh"
menus_fresh legacy_presets_import 1
QP=$(dirname "$VINTREL")/../tools/qvpresets/qvpresets
[ -x "$QP" ] || fail "no $QP (build qvpresets)"
uuid_of() { sed -n 's/.*"uuid":"\([^"]*\)".*/\1/p'; }
LOOKS=$("$QP" category add "Old Looks" | uuid_of)
[ -n "$LOOKS" ] || fail "qvpresets category add Old Looks"
OLD="$T/old presets"
mkdir -p "$OLD" || fail "no folder for the old presets"
cat >"$OLD/Sepia.QVEffects" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>layerListVersion</key><integer>8</integer>
  <key>layerList</key>
  <array>
    <dict>
      <key>filterType</key><string>filterBlackWhite</string>
      <key>blackWhiteVersion</key><integer>8</integer>
      <key>autoContrast</key><false/>
      <key>contrast</key><integer>30</integer>
      <key>whites</key><integer>32</integer>
      <key>grain</key><string>Fine 100.tif</string>
      <key>grainStrength</key><integer>40</integer>
      <key>tonerPreset</key>
      <dict>
        <key>highlightAmount</key><integer>60</integer>
        <key>shadowAmount</key><integer>45</integer>
        <key>balance</key><integer>50</integer>
        <key>tonerBlendMode</key><integer>1668246642</integer>
        <key>highlightColor</key><dict><key>red</key><integer>230</integer><key>green</key><integer>200</integer><key>blue</key><integer>150</integer></dict>
        <key>shadowColor</key><dict><key>red</key><integer>60</integer><key>green</key><integer>40</integer><key>blue</key><integer>20</integer></dict>
      </dict>
    </dict>
    <dict>
      <key>filterType</key><string>filterDuotone</string>
      <key>duotoneData</key><dict><key>strength</key><integer>30</integer><key>midpoint</key><integer>70</integer></dict>
    </dict>
    <dict><key>filterType</key><string>filterGroup</string></dict>
  </array>
</dict>
</plist>
PLIST
printf 'this is not a preset\n' >"$OLD/Broken.QVEffects"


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
presets_wait_rows "0:Old Looks"
click_traced "extras: preset row presets Old Looks"

trace_mark
presets_click_button import
chooser=$(wait_window 30 --onlyvisible --pid "$P" --name '^Import Presets$') || fail "no file chooser for the import"
sleep 0.5
xdotool windowactivate --sync "$chooser" 2>/dev/null
# The folder first, then both files by name.
xdotool type --delay 20 "$OLD/" && xdotool key Return || fail "xdotool"
sleep 0.5
xdotool key ctrl+a && xdotool type --delay 20 '"Sepia.QVEffects" "Broken.QVEffects"' && xdotool key Return || fail "xdotool"
picker=$(wait_window 30 --onlyvisible --pid "$P" --name '^Select Category$') || fail "no category picker for the import"
sleep 0.3
shot import_picker >/dev/null
xdotool windowactivate --sync "$picker" 2>/dev/null
xdotool key Return || fail "xdotool Return on OK"
wait_trace_after "$MARK" "presets: imported 1 not imported 1" 60
summary=$(wait_window 30 --onlyvisible --pid "$P" --name '^Preset Import$') || fail "no summary after the import"
sleep 0.3
shot imported >/dev/null
xdotool windowactivate --sync "$summary" 2>/dev/null
xdotool key Return || fail "xdotool Return on the summary"
stop
listed=$("$QP" preset list "$LOOKS")
echo "$listed" | grep -q '"name":"Sepia"' || fail "Old Looks does not hold the converted Sepia: $listed"
! echo "$listed" | grep -q '"name":"Broken"' || fail "Old Looks holds the broken file: $listed"
echo "legacy presets import: $listed"
