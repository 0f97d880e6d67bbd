#!/bin/sh
# Under an X server with a window manager: a catalogued raw opened from the browse grid in the edit
# module, brightened there (Settings > Apply Preset) and kept as the snapshot "Bright" (Settings >
# New Snapshot...); undo makes the photo plain again. The snapshot's context menu in the
# navigator's Snapshots tab makes a version of it ("Create Version", one history step): the strip
# shows a second cell and the catalogue holds the version ("plainv1.dng", its original the photo)
# with the snapshot's settings. The screens are kept as
# <build>/screenshots/edit_snapshot_version_{context,made}.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
HMDOC=${HMDOC:-$(dirname "$VINTREL")/../tools/hmdoc/hmdoc}
catalogue_tool
[ -x "$HMDOC" ] || fail "no $HMDOC (build hmdoc)"
command -v sqlite3 >/dev/null 2>&1 || fail "no sqlite3 (package sqlite3)"
mkdir -p "$T/source" || fail "cannot make the folders"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$T/source/bright.dng" --size 600x400 --fill chart >/dev/null ||
  fail "dnggen bright"
F="$P0/plain.dng"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$F" --size 600x400 --fill chart >/dev/null || fail "dnggen plain"
"$QC" add "$T/source" >/dev/null || fail "qvcatalog add source"
"$QC" add "$P0" >/dev/null || fail "qvcatalog add photos"
"$HMDOC" edit-session "$T/source/bright.dng" --set ToneEnhancerExposure=1.5 --save settings >/dev/null ||
  fail "edit-session"
DB=$(find "$ZELK_HOME" -name Settings.db -type f | head -n 1)
[ -n "$DB" ] || fail "no settings database under $ZELK_HOME"
sqlite3 "$DB" "INSERT INTO photo_settings(photo_guid, key, data, usage, uuid, name, plugin_ids, modified)
  SELECT 'presets', 'bright-preset', data, 3, 'bright-preset', 'Bright', key, modified FROM photo_settings
  WHERE usage = 1 LIMIT 1;" || fail "cannot store the preset"

"$QS" set DoubleClickZoom false --as bool >/dev/null || fail "qvsettings DoubleClickZoom"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "browse: cell 0 " 60
cell=$(grep -a "browse: cell .*/plain.dng" "$T/trace" | tail -n 1)
[ -n "$cell" ] || fail "no cell of plain.dng in the trace"
set -- $cell
xdotool mousemove "$(($5 + $7 / 2))" "$(($6 + $8 / 2))" click --repeat 2 --delay 80 1 || fail "xdotool"
wait_trace "edit: document shown" 180
wait_trace "edit: menus File|Edit|Layer|Mask|Photo|Settings|View|Window|Help" 30
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "view: painted generation" 60
# The open edit brightened through the Apply Preset submenu.
edit_title Settings
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
edit_item Settings "Apply Preset"
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
edit_item "Apply Preset" Bright
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
wait_trace "edit: history Replace Filter 'Bright'" 30

edit_title Settings
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
edit_item Settings "New Snapshot..."
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
wait_window 30 --onlyvisible --pid "$P" --name "Snapshot Name" >/dev/null || fail "no Snapshot Name dialog"
xdotool key ctrl+a type Bright || fail "xdotool"
xdotool key Return || fail "xdotool"
wait_trace "edit: snapshots Bright" 30
# The preset undone: the open photo is plain again, the snapshot keeps the brightening.
xdotool key ctrl+z || fail "xdotool"

# The navigator's Snapshots tab, and the row's context menu.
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
box_centre "$s_line" 5
shown=$(windows_shown)
xdotool mousemove "$X" "$Y" click 3 || fail "xdotool"
wait_windows_more "$shown" 30
sleep 0.3
# Apply, Rename..., Update, Delete, then Create Version.
xdotool key Down Down Down Down Down || fail "xdotool"
sleep 0.3
screenshot edit_snapshot_version_context >/dev/null
xdotool key Return || fail "xdotool"
wait_trace "edit: history Create Version" 30
wait_trace "edit: version created" 60
wait_trace "browse: cell added 1 " 60
sleep 0.5
screenshot edit_snapshot_version_made >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# The catalogue: the version of the photo, whose settings record holds the snapshot's brightening.
"$QC" list "$P0" >"$T/list" || fail "qvcatalog list"
version=$(grep -F '"name":"plainv1.dng"' "$T/list" | grep -F '"type":6')
[ -n "$version" ] || fail "no version plainv1.dng in the catalogue: $(cat "$T/list")"
guid=$(echo "$version" | sed 's/.*"guid":"\([^"]*\)".*/\1/')
sqlite3 "$DB" "SELECT CAST(data AS TEXT) FROM photo_settings WHERE photo_guid = '$guid' AND usage = 1;" >"$T/version" ||
  fail "cannot read the settings"
tr -d ' \t\n' <"$T/version" | grep -qF '<key>ToneEnhancerExposure</key><real>1.5</real>' ||
  fail "the version's settings have not the snapshot's exposure 1.5"
