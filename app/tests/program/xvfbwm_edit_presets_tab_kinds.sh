#!/bin/sh
# Under an X server with a window manager, from a fresh home past the greeting: the preset store
# holds the develop preset "Bright" (+1.5 EV) beside the records other readers keep there under
# their own plug-in ids: a metadata preset, a saved search with the search dialog's internal
# "sticky." record, an export preset and the import dialog's last settings. The edit module's
# Presets tab lists Bright alone, and a click on its cell applies it. The screen is kept as
# <build>/screenshots/edit_presets_tab_kinds/presets.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
SHOTS=$SCREENSHOTS/edit_presets_tab_kinds
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
HMDOC=${HMDOC:-$(dirname "$VINTREL")/../tools/hmdoc/hmdoc}
catalogue_tool
mkdir -p "$T/photos" || fail "cannot make the folders"
F="$T/photos/plain.dng"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$F" --size 600x400 --fill chart >/dev/null || fail "dnggen plain"
bright_preset_store
# The other readers' records, each as its reader stores it (usage 3, its own plug-in id).
for other in "metadata.styles:meta-preset:Agency Credits" "browse.filter.pane:search-preset:Recent Beaches" \
  "browse.filter.pane:sticky.3f2a:sticky.3f2a" "export.styles:export-preset:Web Export" \
  "smart_import.styles:import-last:Last Import Settings"; do
  plugin=${other%%:*} rest=${other#*:}
  uuid=${rest%%:*} name=${rest#*:}
  sqlite3 "$DB" "INSERT INTO photo_settings(photo_guid, key, data, usage, uuid, name, plugin_ids, modified)
    SELECT 'presets', '$uuid', data, 3, '$uuid', '$name', '$plugin', modified FROM photo_settings
    WHERE uuid = 'bright-preset' LIMIT 1;" || fail "cannot store $name"
done
[ "$(sqlite3 "$DB" "SELECT count(*) FROM photo_settings WHERE usage = 3")" = 6 ] || fail "not six records stored"

start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "view: painted generation" 60
photo_rect
until_mean edit_presets_tab_kinds/plain 60 '[ "$MEAN" -gt 5 ]'
PLAIN=$MEAN
wait_trace "edit: preset cell bright-preset pictured " 120
sleep 0.5
cells=$(last_line "browser: preset grid " | sed 's/.* cells //')
names=$(echo "$cells" | tr '|' '\n' | cut -d: -f1 | tr '\n' ' ')
[ "$names" = "Bright " ] || fail "the Presets tab lists $names"
screenshot edit_presets_tab_kinds/presets >/dev/null

# A click on Bright's cell applies it: the photo is drawn brighter.
pc_line=$(last_line "browser: preset grid " | sed 's/.*browser: preset grid //')
set -- $pc_line
cell=$(echo "$cells" | tr '|' '\n' | grep '^Bright:' | cut -d: -f2- | tr ':' ' ')
set -- $1 $2 $cell
xdotool mousemove --sync $(($1 + $3 + $5 / 2)) $(($2 + $4 + $6 / 2)) click 1 || fail "xdotool click on Bright"
until_mean edit_presets_tab_kinds/applied 60 "[ \"\$MEAN\" -gt $((PLAIN + 15)) ]"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
