#!/bin/sh
# Under an X server with a window manager: a plain raw opened in the edit module and a preset
# "Bright" in the preset store. Settings > New Snapshot... asks a name in "Snapshot Name"; "Plain"
# is kept as the target layer's snapshot and listed in the navigator's Snapshots tab, its row's
# context menu offering what can be done with it. The preset
# brightens the photo; a double click on "Plain" in the list loads it as one history step ("Load
# Snapshot - Plain") and the photo is plain again; Ctrl+Z gives the preset's look back. Each step's
# screen is kept in <build>/screenshots/edit_snapshots_*.png.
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
until_mean edit_snapshots_start 60 '[ "$MEAN" -gt 5 ]'
PLAIN=$MEAN


# menu_pick MENU ITEM: opens the edit module's menu and picks the item.
menu_pick() {
  edit_title "$1"
  xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
  edit_item "$1" "$2"
  xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
}

# A snapshot of the plain photo under a name typed into the name dialog.
menu_pick Settings "New Snapshot..."
wait_window 30 --onlyvisible --pid "$P" --name "Snapshot Name" >/dev/null || fail "no Snapshot Name dialog"
screenshot edit_snapshots_name >/dev/null
xdotool key ctrl+a type Plain || fail "xdotool"
xdotool key Return || fail "xdotool"
wait_trace "edit: snapshots Plain" 30

# The navigator's Snapshots tab lists it.
wait_trace "navigator: tabs " 30
deadline=$(($(now_ms) + 30000))
while :; do
  t_line=$(last_line "navigator: tabs ")
  t_at=$(echo "$t_line" | awk '{ for (i = 4; i <= NF; i += 5) if ($i == "6") { print i + 1; exit } }')
  [ -n "$t_at" ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "no Snapshots tab: $t_line"
  sleep 0.1
done
box_centre "$t_line" "$t_at"
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_trace "navigator: snapshots 1 " 30
s_line=$(last_line "navigator: snapshots 1 ")
screenshot edit_snapshots_list >/dev/null
# The row's context menu: Apply, Rename..., Update, Delete and Save Settings...
box_centre "$s_line" 5
shown=$(windows_shown)
xdotool mousemove "$X" "$Y" click 3 || fail "xdotool"
wait_windows_more "$shown" 30
screenshot edit_snapshots_context >/dev/null
xdotool key Escape || fail "xdotool"

menu_pick Settings "Apply Preset"
edit_item "Apply Preset" Bright
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_trace "edit: history Replace Filter 'Bright'" 30
until_mean edit_snapshots_bright 60 '[ "$MEAN" -gt $((PLAIN + 15)) ]'
BRIGHT=$MEAN

# A double click on the snapshot's row loads it.
box_centre "$s_line" 5
xdotool mousemove "$X" "$Y" click --repeat 2 --delay 80 1 || fail "xdotool"
wait_trace "edit: history Load Snapshot - Plain" 30
until_mean edit_snapshots_loaded 60 '[ "$MEAN" -lt $((PLAIN + 5)) ] && [ "$MEAN" -gt $((PLAIN - 5)) ]'
xdotool key ctrl+z || fail "xdotool"
until_mean edit_snapshots_undo 60 '[ "$MEAN" -gt $((BRIGHT - 5)) ] && [ "$MEAN" -lt $((BRIGHT + 5)) ]'
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
