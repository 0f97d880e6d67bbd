#!/bin/sh
# Under an X server with a window manager: a catalogued raw opened from the browse grid in the edit
# module, brightened there (Settings > Apply Preset) and kept as the snapshot "Bright" (Settings >
# New Snapshot...); undo makes the photo plain again. The snapshot's context menu in the
# navigator's Snapshots tab makes a version of it ("Create Version", one history step): the strip
# shows a second cell and the catalogue holds the version ("plainv1.dng", its original the photo)
# with the snapshot's settings. The screens are kept as
# <build>/screenshots/edit_snapshot_version_{context,made}.png.
. "$(dirname "$0")/lib.sh"
grid_opened_bright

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
