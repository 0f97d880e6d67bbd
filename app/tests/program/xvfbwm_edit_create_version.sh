#!/bin/sh
# Under an X server with a window manager: a catalogued raw opened from the browse grid in the edit
# module and brightened there (Settings > Apply Preset, a preset of a brightened raw). Settings >
# Create Version is enabled and makes one history step ("Create Version"); once it is made the
# strip shows a second cell and the catalogue holds a version of the photo ("plainv1.dng", its
# original the photo) whose settings are the open edit's. The screens are kept as
# <build>/screenshots/edit_create_version_{menu,made}.png.
. "$(dirname "$0")/lib.sh"
grid_opened_bright

shown=$(grep -cF "edit: menu item Settings|Create Version " "$T/trace")
edit_title Settings
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
deadline=$(($(now_ms) + 30000))
until [ "$(grep -cF "edit: menu item Settings|Create Version " "$T/trace")" -gt "$shown" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the Settings menu has no Create Version"
  sleep 0.05
done
grep -F "edit: menu item Settings|Create Version " "$T/trace" | tail -n 1 | grep -q " enabled " ||
  fail "Create Version is disabled with a catalogued photo open"
edit_item Settings "Create Version"
screenshot edit_create_version_menu >/dev/null
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
wait_trace "edit: history Create Version" 30
wait_trace "edit: version created" 60
# The strip lists the version beside its photo.
wait_trace "browse: cell added 1 " 60
sleep 0.5
screenshot edit_create_version_made >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# The catalogue: the photo and its version (type 6, named plainv1.dng, its original the photo), whose
# settings record holds the open edit's brightening.
"$QC" list "$P0" >"$T/list" || fail "qvcatalog list"
version=$(grep -F '"name":"plainv1.dng"' "$T/list" | grep -F '"type":6')
[ -n "$version" ] || fail "no version plainv1.dng in the catalogue: $(cat "$T/list")"
guid=$(echo "$version" | sed 's/.*"guid":"\([^"]*\)".*/\1/')
original=$(grep -F '"type":2' "$T/list" | sed 's/.*"guid":"\([^"]*\)".*/\1/')
echo "$version" | grep -qF "\"original\":\"$original\"" || fail "the version's original is not the photo: $version"
sqlite3 "$DB" "SELECT CAST(data AS TEXT) FROM photo_settings WHERE photo_guid = '$guid' AND usage = 1;" >"$T/version" ||
  fail "cannot read the settings"
tr -d ' \t\n' <"$T/version" | grep -qF '<key>ToneEnhancerExposure</key><real>1.5</real>' ||
  fail "the version's settings have not the open edit's exposure 1.5"
