#!/bin/sh
# Under an X server with a window manager: the folder panes as a photographer reads them. Pictures
# holds two photos and a folder Trip, both catalogued (Trip on its own too); the home holds the
# program's own hidden folders (.config, .local ...). The "Catalog" tab lists Pictures as its one
# top-level row and, opened, Trip once below it. The "Browse" tab's folders pane has the whole
# file system ("/") and the home as roots; the home opened lists no hidden folder, and the grid
# of the home shows no hidden folder's cell. The screens are kept in <build>/screenshots/browse_folders_pane/.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/browse_folders_pane
rm -rf "$SHOTS"
mkdir -p "$SHOTS" "$P0/Trip" "$ZELK_HOME/.hidden-shoot" || fail "cannot make the folders"
coloured_photos "$P0" 2 600x400
coloured_photos "$P0/Trip" 1 600x400
coloured_photos "$ZELK_HOME/.hidden-shoot" 1 600x400
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add Pictures"
"$QC" add "$P0/Trip" >/dev/null || fail "qvcatalog add Trip"

# rows PANE: the rows of the pane's newest listing ("INDEX X PATH" a line).
rows() {
  awk -v p="$1" '
    $0 ~ (" sources: row " p " ") { for (i = 1; i <= NF; i++) if ($i == "row") { line = $(i + 2) " " $(i + 3); path = $(i + 7); for (j = i + 8; j <= NF; j++) path = path " " $j } ; block = block line " " path "\n"; next }
    $0 ~ (" sources: rows shown " p " ") { last = block; block = "" }
    END { printf "%s", last }' "$T/trace"
}
# row_x PANE PATH: the x of PATH's row in the pane's newest listing (empty when none).
row_x() { rows "$1" | awk -v p="$2" '{ path = $3; for (j = 4; j <= NF; j++) path = path " " $j; if (path == p) print $2 }'; }

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
wait_row catalog "$P0"
px=$(row_x catalog "$P0")
[ -n "$px" ] || fail "no row of Pictures in the catalog pane: $(rows catalog)"
[ -z "$(row_x catalog "$P0/Trip")" ] || fail "Trip is a top-level row beside Pictures: $(rows catalog)"
# Pictures opened: Trip once, below it.
source_row catalog "$P0"
n=$(count_lines "sources: rows shown catalog")
xdotool mousemove --sync "$X" "$Y" click --repeat 2 --delay 80 1 || fail "xdotool double click on Pictures"
wait_more "$n" "sources: rows shown catalog" 30
wait_row catalog "$P0/Trip"
deadline=$(($(now_ms) + 10000))
until [ -n "$(row_x catalog "$P0/Trip")" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "no row of Trip under Pictures: $(rows catalog)"
  sleep 0.1
done
[ "$(rows catalog | grep -c " $P0/Trip\$")" = 1 ] || fail "Trip is listed more than once: $(rows catalog)"
[ "$(row_x catalog "$P0/Trip")" -gt "$px" ] || fail "Trip's row is not below Pictures: $(rows catalog)"
shot 01_catalog_pane >/dev/null

# The Browse tab: the file system and the home as roots.
click_traced "window: left tab Browse"
wait_row folders "$ZELK_HOME"
deadline=$(($(now_ms) + 20000))
until [ -n "$(row_x folders /)" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "no root of the file system in the folders pane: $(rows folders)"
  sleep 0.1
done
# The home opened: no hidden folder.
source_row folders "$ZELK_HOME"
n=$(count_lines "sources: rows shown folders")
xdotool mousemove --sync "$X" "$Y" click --repeat 2 --delay 80 1 || fail "xdotool double click on the home"
wait_trace "browse: location 1 $ZELK_HOME" 30
wait_row folders "$P0"
SHOT=$(shot 02_folders_pane) || exit 1
hidden=$(rows folders | awk '{ print $3 }' | grep '/\.' || true)
[ -z "$hidden" ] || fail "hidden folders listed in the folders pane: $hidden"
# The grid of the home: Pictures, no hidden folder's cell.
wait_trace "browse: cell 0 " 30
deadline=$(($(now_ms) + 10000))
until grep -E " browse: cell [0-9]+ -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ $P0\$" "$T/trace" >/dev/null; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "no cell of Pictures in the grid of the home"
  sleep 0.1
done
sleep 0.5
cells=$(awk -v h="$ZELK_HOME" '/ browse: cell [0-9]+ -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ / && index($0, " " h "/.") { print }' "$T/trace")
[ -z "$cells" ] || fail "hidden folders as cells of the home's grid: $cells"
echo "folders pane roots: $(rows folders | awk '$2 == '"$(row_x folders /)"' { print $3 }' | tr '\n' ' ')"
shot 03_home_grid >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
