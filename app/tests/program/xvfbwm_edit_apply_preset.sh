#!/bin/sh
# Under an X server with a window manager: a preset "Bright" in the preset store (the settings of
# another raw brightened by an edit) and a plain raw opened in the edit module. Settings > Apply
# Preset lists the preset; picking it brightens the photo on the screen as one history step
# ("Replace Filter 'Bright'"); Ctrl+Z gives the photo its plain look back and Ctrl+Shift+Z the
# preset's. The Settings menu's resets and copy follow the photo: off while it is at its defaults,
# then reset all, copy and the develop reset on (the effects reset stays off). Each step's screen
# is kept in <build>/screenshots/edit_apply_preset_*.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
HMDOC=${HMDOC:-$(dirname "$VINTREL")/../tools/hmdoc/hmdoc}
catalogue_tool
[ -x "$HMDOC" ] || fail "no $HMDOC (build hmdoc)"
command -v sqlite3 >/dev/null 2>&1 || fail "no sqlite3 (package sqlite3)"
mkdir -p "$T/source" "$T/photos" || fail "cannot make the folders"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$T/source/bright.dng" --size 600x400 --fill chart >/dev/null ||
  fail "dnggen bright"
F="$T/photos/plain.dng"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$F" --size 600x400 --fill chart >/dev/null || fail "dnggen plain"
"$QC" add "$T/source" >/dev/null || fail "qvcatalog add"
"$HMDOC" edit-session "$T/source/bright.dng" --set ToneEnhancerExposure=1.5 --save settings >/dev/null ||
  fail "edit-session"
# The edited photo's settings become the preset "Bright" (usage 3) of the preset store.
DB=$(find "$ZELK_HOME" -name Settings.db -type f | head -n 1)
[ -n "$DB" ] || fail "no settings database under $ZELK_HOME"
sqlite3 "$DB" "INSERT INTO photo_settings(photo_guid, key, data, usage, uuid, name, plugin_ids, modified)
  SELECT 'presets', 'bright-preset', data, 3, 'bright-preset', 'Bright', key, modified FROM photo_settings
  WHERE usage = 1 LIMIT 1;" || fail "cannot store the preset"

start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
wait_trace "edit: menus File|Edit|Layer|Mask|Photo|Settings|View|Window|Help" 30
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "view: painted generation" 60
# The photo's place: the largest rectangle the view has painted it in.
rect=$(grep -a "view: painted generation" "$T/trace" | sed 's/.* rect //' | awk '{ print $3 * $4, $0 }' | sort -n | tail -n 1 | cut -d' ' -f2-)
[ -n "$rect" ] || fail "no photo rectangle in the view's trace"
# mean SHOT: the mean grey of the middle half of the photo on the screen.
mean() {
  /usr/bin/python3 -c 'import sys
from PIL import Image, ImageStat
x, y, w, h = map(int, sys.argv[2:6])
im = Image.open(sys.argv[1]).convert("L").crop((x + w // 4, y + h // 4, x + 3 * w // 4, y + 3 * h // 4))
print(int(ImageStat.Stat(im).mean[0]))' "$1" $rect
}
# until_mean NAME SECONDS CONDITION: screenshots NAME until the shell CONDITION holds on $MEAN.
until_mean() {
  um_name=$1 um_deadline=$(($(now_ms) + $2 * 1000))
  shift 2
  while :; do
    MEAN=$(mean "$(screenshot "$um_name")")
    eval "$@" && return 0
    [ "$(now_ms)" -lt "$um_deadline" ] || fail "$um_name: not shown in time (mean $MEAN)"
    sleep 0.3
  done
}
until_mean edit_apply_preset_start 60 '[ "$MEAN" -gt 5 ]'
PLAIN=$MEAN

edit_title Settings
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
edit_item Settings "Apply Preset"
# state ITEM: the newest traced state of the Settings menu's item.
state() { grep -F "edit: menu item Settings|$1 " "$T/trace" | tail -n 1 | awk '{ print $(NF - 1) }'; }
for item in "Reset All Settings" "Reset Develop Settings" "Copy Settings"; do
  [ "$(state "$item")" = disabled ] || fail "$item is enabled on a photo at its defaults"
done
grep -F "edit: menu item Settings|Apply Preset " "$T/trace" | tail -n 1 | grep -q " enabled " ||
  fail "Apply Preset is disabled with a photo open"
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
edit_item "Apply Preset" Bright
grep -F "edit: menu item Apply Preset|Bright " "$T/trace" | tail -n 1 | grep -q " enabled " || fail "Bright is disabled"
screenshot edit_apply_preset_menu >/dev/null
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_trace "edit: history Replace Filter 'Bright'" 30
until_mean edit_apply_preset_applied 60 '[ "$MEAN" -gt $((PLAIN + 15)) ]'
BRIGHT=$MEAN

xdotool key ctrl+z || fail "xdotool"
until_mean edit_apply_preset_undo 60 '[ "$MEAN" -lt $((PLAIN + 5)) ] && [ "$MEAN" -gt $((PLAIN - 5)) ]'
xdotool key ctrl+shift+z || fail "xdotool"
until_mean edit_apply_preset_redo 60 '[ "$MEAN" -gt $((BRIGHT - 5)) ] && [ "$MEAN" -lt $((BRIGHT + 5)) ]'

# The Settings menu opened again: its entries traced once more, with the edited photo's states, the
# last of them Apply Preset.
shown=$(grep -cF "edit: menu item Settings|Apply Preset " "$T/trace")
edit_title Settings
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
deadline=$(($(now_ms) + 30000))
until [ "$(grep -cF "edit: menu item Settings|Apply Preset " "$T/trace")" -gt "$shown" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the Settings menu was not traced again"
  sleep 0.05
done
screenshot edit_apply_preset_settings_edited >/dev/null
for item in "Reset All Settings" "Reset Develop Settings" "Copy Settings"; do
  [ "$(state "$item")" = enabled ] || fail "$item is disabled on an edited photo"
done
[ "$(state "Reset Effects Settings")" = disabled ] || fail "Reset Effects Settings is enabled without effects"
xdotool key Escape || fail "xdotool"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
