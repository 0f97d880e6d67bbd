#!/bin/sh
# Under an X server with a window manager, from a fresh home: a folder with a DCIM tree stands for
# a memory card (ZELK_TEST_VOLUMES); File > Import from Device... lists it and shows its three
# photos checked in the catalogue grid; one is unchecked (a click on its cell, then Space), another's
# check box clicked off and on again, Generate Subfolders and a Secondary Folder are turned on
# (the backup folder chosen with its list's "Choose..."), and Import copies the other two into dated folders of the
# destination (the browse folder) and of the backup, byte for byte, catalogued, and the browse
# shows them; the card is left as it was and ejected, and it is not left among the catalogued
# folders. Opened again, the dialog offers only the
# one left out: the two imported are marked and unchecked. The destination menu lists "Recent
# Locations" (the browse folder), "Cataloged Folders" (Pictures and a second one, "Shoots"),
# "Current Browse Location" and "Choose..."; Shoots picked from it is the destination without
# becoming a recent one, "Current Browse Location" brings the browse folder back. A folder chosen
# with the menu's "Choose..." is a recent destination at once, before any import, in front; the
# browse folder picked again from the recent ones keeps their order. A subfolder name the catalogue
# has there is pointed out; the pane's reset puts its defaults back. The size slider, clicked towards its big end, makes fewer
# and larger cells, and the next opening comes back with that size. Screens in
# <build>/screenshots/import_card/.
. "$(dirname "$0")/lib.sh"
menus_fresh import_card 1
SRC=${ZELK_SOURCE_DIR:-$(dirname "$0")/../../..}/tests/fixtures/import
CARD="$T/card"
mkdir -p "$CARD/DCIM/100TEST" "$T/backup" || fail "cannot make the card"
for f in IMG_0101.jpg IMG_0102.jpg IMG_0103.jpg; do cp "$SRC/$f" "$CARD/DCIM/100TEST/" || fail "no fixture $f"; done
ZELK_TEST_VOLUMES="$CARD"
export ZELK_TEST_VOLUMES
catalogue_tool
mkdir -p "$T/Shoots" || fail "cannot make Shoots"
"$QC" add "$T/Shoots" >/dev/null || fail "qvcatalog add Shoots"

# control NAME: X Y to the middle of the newest traced import control NAME.
control() {
  c_line=$(last_line "import: control $1 ")
  [ -n "$c_line" ] || fail "no control $1 in the trace"
  box_centre "${c_line#*"import: control $1 "}" 1
}
# control_box NAME: X Y to the box of a check box's mark (8 pixels in from its left).
control_box() {
  control "$1"
  set -- ${c_line#*"import: control $1 "}
  X=$(($1 + 8))
}
# destination_menu SHOT: the destination menu opened (its rows traced), the screen kept as SHOT.
destination_menu() {
  control destination
  trace_mark
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the destination"
  wait_trace_after "$MARK" "import: destination row " 10
  sleep 0.5
  shot "$1" >/dev/null
}
# folder_chosen KEY TITLE PATH [SHOT]: in an open list, KEY and Return pick "Choose..."; the folder
# chooser TITLE comes, PATH is typed (the screen kept as SHOT when given) and taken with Return.
folder_chosen() {
  xdotool key "$1" Return || fail "xdotool Choose... in the list"
  xdotool search --sync --onlyvisible --name "$2" >/dev/null 2>&1 || fail "no folder chooser \"$2\""
  sleep 1
  xdotool type --delay 20 "$3" || fail "xdotool type in the folder chooser"
  sleep 0.5
  [ -z "${4:-}" ] || shot "$4" >/dev/null
  xdotool key Return || fail "xdotool Return in the folder chooser"
}
# destination_pick TEXT [N]: a click on the Nth (default first) row TEXT of the menu just opened;
# waits for the destination menu made again.
destination_pick() {
  dp_line=$(tail -n +"$((MARK + 1))" "$T/trace" | grep -a "import: destination row [0-9-]* [0-9-]* [0-9]* [0-9]* $1\$" |
    sed -n "${2:-1}p")
  [ -n "$dp_line" ] || fail "no row $1 in the destination menu"
  box_centre "${dp_line#*"import: destination row "}" 1
  trace_mark
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the row $1"
  wait_trace_after "$MARK" "import: destinations " 10
}
# recent_stored: the recent destinations as the settings' file keeps them.
recent_stored() {
  STORE=$("$(dirname "$VINTREL")/../tools/qvsettings/qvsettings" paths --store) || fail "qvsettings paths"
  grep "^ImportRecentlyUsedDestinationPaths=" "$STORE" 2>/dev/null
}

menus_start
import_open card
wait_trace "import: sources 1 card" 5
wait_trace "import: grid card 3 items 3 checked 0 before" 5
shot dialog >/dev/null
# The size slider: 7 columns from a fresh home; a click near its big end (the right) takes columns away.
ts_line=$(last_line "import: control thumb-size ")
[ -n "$ts_line" ] || fail "no size slider in the trace"
set -- ${ts_line#*"import: control thumb-size "}
[ "$5" = 7 ] || fail "the size slider does not start at 7 columns: $ts_line"
before_cell=$(last_line "import: cell IMG_0101.jpg ")
trace_mark
xdotool mousemove --sync "$(($1 + $3 - 6))" "$(($2 + $4 / 2))" click 1 || fail "xdotool click on the size slider"
wait_trace_after "$MARK" "import: thumb size " 10
size_line=$(last_line "import: thumb size ")
COLUMNS_SET=${size_line##* }
[ "$COLUMNS_SET" -lt 7 ] || fail "the slider's click did not take columns away: $size_line"
sleep 1
after_cell=$(last_line "import: cell IMG_0101.jpg ")
set -- ${before_cell#*"import: cell IMG_0101.jpg "}
before_width=$3
set -- ${after_cell#*"import: cell IMG_0101.jpg "}
[ "$3" -gt "$before_width" ] || fail "the cells did not grow: $before_cell -> $after_cell"
shot larger >/dev/null
# The destination menu: the browse folder as the only recent one and the destination, the two
# catalogued folders, the browse location (a folder: offered) and the chooser.
PIC="$ZELK_HOME/Pictures"
d_line=$(last_line "import: destinations ")
case $d_line in
  *"import: destinations Recent Locations|$PIC|---|Cataloged Folders|$T/Shoots|$PIC|---|Current Browse Location|Choose...|current $PIC" | \
    *"import: destinations Recent Locations|$PIC|---|Cataloged Folders|$PIC|$T/Shoots|---|Current Browse Location|Choose...|current $PIC") ;;
  *) fail "the destination menu's rows: $d_line" ;;
esac
destination_menu destinations
# Shoots, a catalogued folder: the destination now, not a recent one.
destination_pick "$T/Shoots"
last_line "import: destinations " | grep -q "|current $T/Shoots\$" || fail "Shoots is not the destination: $(last_line "import: destinations ")"
last_line "import: destinations " | grep -q "^.*Recent Locations|$PIC|---|Cataloged" || fail "Shoots became a recent destination"
shot destination_shoots >/dev/null
# "Current Browse Location": the browse folder again.
destination_menu destinations_again
destination_pick "Current Browse Location"
last_line "import: destinations " | grep -q "|current $PIC\$" || fail "the browse folder is not the destination: $(last_line "import: destinations ")"
sleep 0.5

# IMG_0102.jpg left out: its cell chosen, Space takes its check away.
trace_mark
cell=$(last_line "import: cell IMG_0102.jpg ")
[ -n "$cell" ] || fail "no cell of IMG_0102.jpg"
set -- ${cell#*"import: cell IMG_0102.jpg "}
xdotool mousemove --sync "$(($1 + $3 / 2))" "$(($2 + $4 / 3))" click 1 || fail "xdotool click on IMG_0102.jpg"
xdotool key space
wait_trace_after "$MARK" "import: checked 2 of 3" 30
# A click on IMG_0103.jpg's check box (a cell not selected) takes its check away, a second gives it back.
box=$(last_line "import: checkbox IMG_0103.jpg ")
[ -n "$box" ] || fail "no check box of IMG_0103.jpg"
box_centre "${box#*"import: checkbox IMG_0103.jpg "}" 1
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the check box of IMG_0103.jpg"
wait_trace_after "$MARK" "import: checked 1 of 3" 30
shot unchecked >/dev/null
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the check box of IMG_0103.jpg"
wait_trace_after "$MARK" "import: checked 2 of 3" 30

# Generate Subfolders with its dated template, the template shown by its disclosure button; a
# Secondary Folder chosen through its list.
trace_mark
control_box generate-subfolders
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on Generate Subfolders"
# The editor's example has the levels the import then makes: the year, and in it the day.
wait_trace_after "$MARK" "import: example Example: $ZELK_HOME/Pictures/$(date +%Y)/$(date +%Y-%m-%d)" 30
control disclosure
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the disclosure button"
sleep 1
shot template >/dev/null
trace_mark
control_box secondary-folder
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on Secondary Folder"
wait_trace_after "$MARK" "import: control backup " 30
# The backup list: "None" shown; its "Choose..." opens the folder chooser, which takes the path typed.
control backup
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the backup list"
sleep 1
shot backup_list >/dev/null
trace_mark
folder_chosen Down "Choose the backup location" "$T/backup" backup_chooser
wait_trace_after "$MARK" "import: backup $T/backup" 30
# Eject When Done: offered for the card (a removable volume).
e_line=$(last_line "import: control eject ")
case $e_line in *" enabled") ;; *) fail "Eject When Done is not offered for the card: $e_line" ;; esac
trace_mark
box_centre "${e_line#*"import: control eject "}" 1
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on Eject When Done"
wait_trace_after "$MARK" "import: eject when done 1" 30
shot options >/dev/null

trace_mark
click_traced "import: button Import"
wait_trace_after "$MARK" "import: ended 0 2 imported 0 errors" 120
wait_trace_after "$MARK" "import: eject $CARD 0" 10
# The browse shows the destination, the dated folders in it.
wait_trace_after "$MARK" "browse: cell added 1 $ZELK_HOME/Pictures/2003" 60
wait_trace_after "$MARK" "browse: grid filled 3" 60
# The card was shown through the catalogue, but once the dialog is closed it is no catalogued
# folder: Catalog lists Pictures and Shoots only.
wait_trace_after "$MARK" "sources: rows shown catalog 2" 30
last_line "sources: rows shown catalog " | grep -q " catalog 2$" || fail "the card stays under Catalog"
shot imported >/dev/null

for f in IMG_0101.jpg:2003/2003-12-04 IMG_0103.jpg:1999/1999-12-06; do
  name=${f%%:*}
  folder=${f#*:}
  cmp "$SRC/$name" "$ZELK_HOME/Pictures/$folder/$name" || fail "$name is not at $folder byte for byte"
  cmp "$SRC/$name" "$T/backup/$folder/$name" || fail "the backup of $name is not at $folder byte for byte"
  cmp "$SRC/$name" "$CARD/DCIM/100TEST/$name" || fail "the card's $name changed"
done
[ -z "$(find "$ZELK_HOME/Pictures" -name IMG_0102.jpg)" ] || fail "the unchecked IMG_0102.jpg was imported"
[ "$(find "$ZELK_HOME/Pictures" -name '*.jpg' -newer "$CARD/DCIM/100TEST/IMG_0103.jpg" | wc -l)" -eq 2 ] ||
  fail "not two photos imported"

# Opened again: the two imported are marked and unchecked, the one left out still offered.
trace_mark
import_open card
wait_trace_after "$MARK" "import: grid card 3 items 1 checked 2 before" 10
wait_trace_after "$MARK" "import: control thumb-size " 10
again_line=$(last_line "import: control thumb-size ")
[ "${again_line##* }" = "$COLUMNS_SET" ] || fail "the size slider did not come back at $COLUMNS_SET: $again_line"
shot again >/dev/null
# "Put in Subfolder" with a name the catalogue already has in the destination (the year folder
# just imported into): "Folder Already Exists" once typing stops.
trace_mark
control_box put-in-subfolder
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on Put in Subfolder"
sleep 0.5
control subfolder-name
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the subfolder name"
xdotool type --delay 20 "2003" || fail "xdotool type the subfolder name"
wait_trace_after "$MARK" "import: subfolder taken 2003" 30
sleep 0.5
shot folder_exists >/dev/null
xdotool key BackSpace BackSpace BackSpace BackSpace || fail "xdotool clear the subfolder name"
# A folder chosen with the destination list's "Choose..." is a recent destination at once, before
# any import into it (the dialog is then cancelled).
mkdir -p "$T/elsewhere" || fail "cannot make elsewhere"
destination_menu destinations_second
trace_mark
folder_chosen End "Choose the destination directory" "$T/elsewhere"
wait_trace_after "$MARK" "import: destinations Recent Locations|$T/elsewhere|$PIC|---|" 30
last_line "import: destinations " | grep -q "|current $T/elsewhere\$" || fail "elsewhere is not the destination: $(last_line "import: destinations ")"
shot destination_chosen >/dev/null
# The settings' file, as the next start reads it: the folder chosen in front.
n=0
until recent_stored | grep -q "=.*$T/elsewhere.*$PIC"; do
  n=$((n + 1))
  [ "$n" -lt 20 ] || fail "the folder chosen is not a recent destination in front: $(recent_stored)"
  sleep 0.5
done
# The browse folder picked from the recent ones: the destination, the recent order kept.
destination_menu destinations_recent
destination_pick "$PIC" 1
last_line "import: destinations " | grep -q "^.*Recent Locations|$T/elsewhere|$PIC|---|.*|current $PIC\$" ||
  fail "picking a recent destination moved it: $(last_line "import: destinations ")"
sleep 1
recent_stored | grep -q "=.*$T/elsewhere.*$PIC" || fail "the stored recent order changed: $(recent_stored)"
shot destination_recent >/dev/null
# The pane's reset (its header's button): the browse folder, no subfolder, no backup.
trace_mark
control reset
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the reset button"
wait_trace_after "$MARK" "import: control backup " 30
last_line "import: destinations " | grep -q "|current $PIC\$" || fail "the reset did not bring the browse folder: $(last_line "import: destinations ")"
sleep 0.5
shot reset >/dev/null
trace_mark
click_traced "import: button Cancel"
wait_trace_after "$MARK" "sources: rows shown catalog 2" 30
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "PASS xvfbwm_browse_import_card"
