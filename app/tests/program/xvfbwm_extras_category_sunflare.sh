#!/bin/sh
# Under an X server with a window manager, from a fresh home: the preset category "Looks" with the
# preset "Sunny", whose settings lay the user's sun flare "Mine/glow" (the Sun Flare item's
# texture keys) and the user's texture "Mine/paper" over the photo; both pictures among the
# user's extras, with a texture named like the flare beside them. File > Manage Extras...,
# Presets tab, Looks chosen and Export... to a typed path: the package holds the flare as a sun
# flare and the paper as a texture (not the texture of the flare's name), and installed into
# another home with qvpresets it puts each back in its own kind. Screens in
# <build>/screenshots/extras_category_sunflare/.
. "$(dirname "$0")/lib.sh"
menus_fresh extras_category_sunflare 1
QP=$(dirname "$VINTREL")/../tools/qvpresets/qvpresets
QT=$(dirname "$VINTREL")/../tools/qvtool/qvtool
[ -x "$QP" ] || fail "no $QP (build qvpresets)"
[ -x "$QT" ] || fail "no $QT (build qvtool)"
uuid_of() { sed -n 's/.*"uuid":"\([^"]*\)".*/\1/p'; }
LOOKS=$("$QP" category add "Looks" | uuid_of)
[ -n "$LOOKS" ] || fail "qvpresets category add Looks"
named() {
  printf '<key>%s</key><dict><key>TexturizerCategoryName</key><string>Mine</string>' "$1"
  printf '<key>TexturizerTextureName</key><string>%s</string><key>TexturizerUserTexture</key><true/></dict>' "$2"
}
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  printf '<key>QVStackArchiveVersion</key><integer>1</integer><key>kind</key><string>stack</string>'
  printf '<key>items</key><array><dict><key>classID</key><string>sun_flare</string><key>items</key><dict>%s</dict></dict>' \
    "$(named QVCoreFilterSunFlare glow)"
  printf '<dict><key>items</key><dict>%s</dict></dict></array></dict></plist>\n' "$(named QVCoreFilterTexturizer paper)"
} >"$ZELK_HOME/sunny.xml"
"$QP" preset add --category "$LOOKS" --name "Sunny" --data "$ZELK_HOME/sunny.xml" >/dev/null || fail "qvpresets preset add"
EXTRAS="$ZELK_HOME/.local/share/Zelk/Extras 2023"
mkdir -p "$EXTRAS/Sun Flares/Mine" "$EXTRAS/Textures/Mine" || fail "cannot make the extras' folders"
/usr/bin/convert -size 64x64 radial-gradient:white-black "$EXTRAS/Sun Flares/Mine/glow.png" || fail "no convert"
/usr/bin/convert -size 64x64 "xc:rgb(230,220,190)" "$EXTRAS/Textures/Mine/paper.png" || fail "no convert"
/usr/bin/convert -size 64x64 "xc:rgb(20,20,200)" "$EXTRAS/Textures/Mine/glow.png" || fail "no convert"
OUT="$T/outside"
mkdir -p "$OUT" || fail "no folder outside the home"

menus_start
open_menu File
wait_trace "browse: menu item File|Manage Extras... " 30
browse_menu_entry File "Manage Extras..."
wait_trace "extras: tab button presets " 60
wait_window 60 --onlyvisible --pid "$P" --name '^Extras Manager$' >/dev/null || fail "no Extras Manager"
click_traced "extras: tab button presets"
wait_trace "extras: preset row presets Looks " 30
click_traced "extras: preset row presets Looks"
cs_deadline=$(($(now_ms) + 60000))
until last_line "extras: preset button presets export " | grep -q " enabled$"; do
  [ "$(now_ms)" -lt "$cs_deadline" ] || fail "Export... is not enabled: $(last_line 'extras: preset button presets export ')"
  sleep 0.05
done
box_centre "$(last_line "extras: preset button presets export ")" 7
trace_mark
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool on Export..."
chooser=$(wait_window 30 --onlyvisible --pid "$P" --name '^Export Preset Category Location$') || fail "no file chooser for the export"
sleep 0.5
xdotool windowactivate --sync "$chooser" 2>/dev/null
xdotool key ctrl+a && xdotool type --delay 20 "$OUT/Looks.QVPreset" && xdotool key Return || fail "xdotool"
wait_trace_after "$MARK" "presets: exported 1 presets 2 extras $OUT/Looks/Looks.QVPreset" 60
done=$(wait_window 30 --onlyvisible --pid "$P" --name '^Success$') || fail "no Success box after the export"
sleep 0.3
shot exported >/dev/null
xdotool windowactivate --sync "$done" 2>/dev/null
xdotool key Return || fail "xdotool Return on the Success box"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

"$QT" zip list "$OUT/Looks/Looks.QVPreset" >"$T/listed" || fail "qvtool zip list"
cp "$T/listed" "$SHOTS/package.txt"
grep -q "Sun Flares/Mine/.*glow.png" "$T/listed" || fail "the package holds no sun flare: $(cat "$T/listed")"
grep -q "Textures/Mine/.*paper.png" "$T/listed" || fail "the package holds no texture: $(cat "$T/listed")"
! grep -q "Textures/Mine/.*glow.png" "$T/listed" || fail "the package holds the texture of the flare's name: $(cat "$T/listed")"
# Installed in another home: each picture in its own kind.
ZELK_HOME="$T/home2"
mkdir -p "$ZELK_HOME" || fail "cannot make the second home"
"$QP" install "$OUT/Looks/Looks.QVPreset" >"$T/installed" || fail "qvpresets install: $(cat "$T/installed")"
EXTRAS2="$ZELK_HOME/.local/share/Zelk/Extras 2023"
cmp -s "$EXTRAS/Sun Flares/Mine/glow.png" "$EXTRAS2/Sun Flares/Mine/glow.png" ||
  fail "the flare was not installed as a sun flare: $(find "$EXTRAS2" -type f 2>/dev/null)"
cmp -s "$EXTRAS/Textures/Mine/paper.png" "$EXTRAS2/Textures/Mine/paper.png" ||
  fail "the paper was not installed as a texture: $(find "$EXTRAS2" -type f 2>/dev/null)"
[ ! -e "$EXTRAS2/Textures/Mine/glow.png" ] || fail "the texture of the flare's name was installed"
