#!/bin/sh
# Under an X server with a window manager, from a fresh home whose record of earlier imports is
# damaged (4 KB that are no database): File > Import from Device... on a card of three photos says
# so once, in a box over the dialog ("Record of Earlier Imports": photos imported before are
# offered again, the damaged record kept aside); after OK the grid offers all three photos
# checked, none marked as imported before, and the record is made again beside the kept one.
# Screens in <build>/screenshots/import_damaged_record/.
. "$(dirname "$0")/lib.sh"
menus_fresh import_damaged_record 1
SRC=${ZELK_SOURCE_DIR:-$(dirname "$0")/../../..}/tests/fixtures/import
CARD="$T/card"
mkdir -p "$CARD/DCIM/100TEST" || fail "cannot make the card"
for f in IMG_0101.jpg IMG_0102.jpg IMG_0103.jpg; do cp "$SRC/$f" "$CARD/DCIM/100TEST/" || fail "no fixture $f"; done
ZELK_TEST_VOLUMES="$CARD"
export ZELK_TEST_VOLUMES
REC="$ZELK_HOME/.local/share/Zelk"
mkdir -p "$REC" || fail "cannot make $REC"
head -c 4096 /dev/zero | tr '\0' 'x' >"$REC/AlreadyImportedDB" || fail "cannot write the damaged record"

menus_start
# File > Import from Device... (as import_open clicks it): the box comes before the grid.
trace_mark
open_menu File
wait_trace_after "$MARK" "browse: menu item File|Import from Device... " 30
line=$(last_line "browse: menu item File|Import from Device... ")
set -- ${line#*"Import from Device... "}
xdotool mousemove --sync "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" click 1 || fail "xdotool click on Import from Device..."
wait_trace_after "$MARK" "import: record damaged" 30
box=$(wait_window 30 --onlyvisible --pid "$P" --name '^Record of Earlier Imports$') || fail "no box about the damaged record"
sleep 0.5
shot warning >/dev/null
xdotool windowactivate --sync "$box" 2>/dev/null
xdotool key Return || fail "xdotool Return on the box"
deadline=$(($(now_ms) + 10000))
while [ -n "$(windows --onlyvisible --pid "$P" --name '^Record of Earlier Imports$')" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the box stayed after Return"
  sleep 0.1
done
wait_trace "import: grid card 3 items 3 checked 0 before" 10
[ "$(count_lines "import: record damaged")" -eq 1 ] || fail "the damage was said more than once"
[ -f "$REC/AlreadyImportedDB.damaged" ] || fail "the damaged record was not kept aside"
[ -s "$REC/AlreadyImportedDB" ] || fail "no new record"
sleep 0.5
shot dialog >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
