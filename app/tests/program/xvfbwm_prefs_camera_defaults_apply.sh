#!/bin/sh
# Under an X server with a window manager, from a fresh home: raw charts of "Camera Alpha" and
# "Camera Beta" catalogued and a preset "Bright" of the category "My Looks" in the preset store.
# In Edit > Preferences..., Files tab, the Alpha row's preset is set to Bright from the preset
# menu ("Zelk Default" first, then the categories) and the dialog accepted: Alpha's chart
# brightens in the grid, Beta's stays. Then a new Alpha raw dropped into the catalogued folder
# arrives with the preset: its cell is bright as well; and one another process (qvcatalog) adds
# from another folder gets it too. Screens in
# <build>/screenshots/prefs_camera_defaults_apply/.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/prefs_camera_defaults_apply
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
HMDOC=${HMDOC:-$(dirname "$VINTREL")/../tools/hmdoc/hmdoc}
catalogue_tool
chart() { /usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$1" --size 600x400 --fill chart --make Zelk --model "$2" >/dev/null || fail "dnggen $1"; }
chart "$P0/a_one.dng" "Camera Alpha"
chart "$P0/b_one.dng" "Camera Beta"
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QS" set BrowseSortType 4 --as int >/dev/null || fail "qvsettings BrowseSortType"
# The preset: an edited raw's settings (exposure up) kept as the preset Bright of the user's
# category My Looks.
bright_preset_store
UUID=$(/usr/bin/python3 -c "import uuid; print(uuid.uuid4())")
CAT=$(/usr/bin/python3 -c "import uuid; print(uuid.uuid4())")
sqlite3 "$DB" "DELETE FROM photo_settings WHERE usage = 3 AND name = 'Bright';
  INSERT INTO preset_category(uuid, parent_uuid, name, type, usage) VALUES('$CAT', '', 'My Looks', 1, 2);
  INSERT INTO photo_settings(photo_guid, key, data, usage, uuid, name, plugin_ids, modified)
    SELECT 'presets', '$CAT', data, 2, '$UUID', 'Bright', key, modified FROM photo_settings WHERE usage = 1 LIMIT 1;
  INSERT INTO preset_member(preset_uuid, category_uuid, position) VALUES('$UUID', '$CAT', 1);" ||
  fail "cannot store the preset in its category"
chart "$T/a_two.dng" "Camera Alpha"
mkdir -p "$T/elsewhere" || fail "mkdir elsewhere"
chart "$T/elsewhere/a_three.dng" "Camera Alpha"
DEFAULT_MEAN=$(defaults_mean "$P0/b_one.dng") || exit 1

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
wait_trace "browse: menu title Help "

# measure NAME FILES...: the mean brightness of each file's cell picture on a new screen NAME (in
# MEANS), the cells' places from CELLS (the trace's cell lines, or lines made like them).
cells_traced() { CELLS=$(grep -E " browse: cell [0-9]+ -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ " "$T/trace"); }
measure() {
  m_name=$1
  shift
  m_shot=$(shot "$m_name") || exit 1
  m_out=$(echo "$CELLS" |
    /usr/bin/python3 "$(dirname "$0")/cell_pictures.py" "$m_shot" "$@") || return 1
  MEANS=$(echo "$m_out" | awk '{ for (i = 2; i <= NF; i += 2) printf "%s ", $i }')
}
# until_means NAME SECONDS CONDITION FILES...: measures until the python CONDITION over m (the means
# in the files' order) holds.
until_means() {
  um_name=$1 um_seconds=$2 um_condition=$3
  shift 3
  um_deadline=$(($(now_ms) + um_seconds * 1000))
  while :; do
    if measure "$um_name" "$@" &&
      /usr/bin/python3 -c "m = [$(echo "$MEANS" | sed 's/ /, /g')]; import sys; sys.exit(0 if ($um_condition) else 1)"; then
      return 0
    fi
    [ "$(now_ms)" -lt "$um_deadline" ] || fail "$um_name: not shown in time (means: $MEANS)"
    sleep 0.5
  done
}
cells_traced
# The charts at the default settings look alike (each the raw's preview or its render).
until_means 01_plain 60 "len(m) == 2 and abs(m[0] - m[1]) < 5" a_one.dng b_one.dng

open_menu Edit
wait_trace "browse: menu item Edit|Preferences... " 30
set -- $(last_line "browse: menu item Edit|Preferences... " | sed 's/.*Preferences\.\.\. //')
xdotool mousemove --sync "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" click 1 || fail "xdotool click on Preferences..."
prefs=$(wait_window 60 --onlyvisible --name '^Preferences$') || fail "no Preferences window"
wait_trace "prefs: camera default Camera Alpha||Default|RAW" 30
xdotool windowactivate --sync "$prefs" 2>/dev/null
n=$(count_lines "prefs: camera default cell Camera Alpha ")
xdotool key ctrl+Tab || fail "xdotool ctrl+Tab"
wait_more "$n" "prefs: camera default cell Camera Alpha " 30
# The last place traced once the tab has settled (two screens that agree).
sleep 1
shot 02_files_tab >/dev/null
set -- $(last_line "prefs: camera default cell Camera Alpha " | sed 's/.*cell Camera Alpha //')
# A double click opens the preset's menu: "Zelk Default" first, then My Looks, whose submenu
# holds Bright.
n=$(count_lines "prefs: camera preset menu item Presets|My Looks ")
# The menu's first entry is the first one traced after the click (its entries may be traced
# across more than one millisecond on a loaded machine).
items=$(count_lines " prefs: camera preset menu item Presets|")
xdotool mousemove --sync "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" click --repeat 2 --delay 120 1 || fail "double click on the preset"
wait_more "$n" "prefs: camera preset menu item Presets|My Looks " 30
first=$(grep -F " prefs: camera preset menu item Presets|" "$T/trace" | grep -v '^[0-9]* stall [0-9]* after ' |
  sed -n "$((items + 1))p")
case $first in *"Presets|Zelk Default "*) ;; *) fail "the menu does not begin with Zelk Default: $first" ;; esac
shot 03_preset_menu >/dev/null
n=$(count_lines "prefs: camera preset menu item My Looks|Bright ")
set -- $(last_line "prefs: camera preset menu item Presets|My Looks " | sed 's/.*Presets|My Looks //')
xdotool mousemove --sync "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" click 1 || fail "click on My Looks"
wait_more "$n" "prefs: camera preset menu item My Looks|Bright " 30
shot 04_preset_submenu >/dev/null
set -- $(last_line "prefs: camera preset menu item My Looks|Bright " | sed 's/.*My Looks|Bright //')
xdotool mousemove --sync "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" click 1 || fail "click on Bright"
sleep 1
shot 05_preset_chosen >/dev/null
# The choice closed the editor: Return is the dialog's OK.
xdotool windowactivate --sync "$prefs" 2>/dev/null
xdotool key Return || fail "cannot accept the preferences"
pd_deadline=$(($(now_ms) + 60000))
while xdotool search --onlyvisible --name '^Preferences$' >/dev/null 2>&1; do
  [ "$(now_ms)" -lt "$pd_deadline" ] || fail "the Preferences window stayed after OK"
  sleep 0.2
done
wait_trace "cameradefaults: applied a_one.dng" 60
grep -q "cameradefaults: applied b_one.dng" "$T/trace" && fail "Beta's photo was given Alpha's preset"
# Alpha's chart brightened; Beta's drawn at the defaults, like the chart rendered without settings.
until_means 06_applied 90 "m[0] > m[1] + 15 and abs(m[1] - $DEFAULT_MEAN) < 10" a_one.dng b_one.dng
echo "Alpha's chart $(echo "$MEANS" | awk '{ print $1 }'), Beta's $(echo "$MEANS" | awk '{ print $2 }') (defaults $DEFAULT_MEAN)"

# A new raw of the same camera arrives in the catalogued folder: it comes with the preset.
n=$(count_lines "browse: cell added")
mv "$T/a_two.dng" "$P0/a_two.dng" || fail "mv a_two.dng"
wait_more "$n" "browse: cell added" 60
wait_trace "cameradefaults: applied a_two.dng" 60
last_line "browse: cell added" | grep -qF " 1 $P0/a_two.dng" || fail "a_two.dng is not the second cell: $(last_line "browse: cell added")"
# The new cell took the second place of the row; b_one.dng moved one place on.
set -- $(echo "$CELLS" | grep -F "/b_one.dng" | sed 's/.*browse: cell 1 //')
CELLS=$(printf '%s\n0 browse: cell 1 %s %s %s %s %s\n0 browse: cell 2 %s %s %s %s %s\n' \
  "$(echo "$CELLS" | grep -F "/a_one.dng")" "$1" "$2" "$3" "$4" "$P0/a_two.dng" "$(($1 + $3))" "$2" "$3" "$4" "$P0/b_one.dng")
until_means 07_arrived 90 "abs(m[1] - m[0]) < 8 and m[1] > m[2] + 15" a_one.dng a_two.dng b_one.dng
echo "arrived: $MEANS"

# Another process catalogues an Alpha raw of a folder the program does not watch: the program
# hears only of a commit, and finds the photo that came with it.
"$QC" add "$T/elsewhere" >/dev/null || fail "qvcatalog add elsewhere"
wait_trace "cameradefaults: applied a_three.dng" 60
shot 08_outside_added >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
