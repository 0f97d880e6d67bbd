#!/bin/sh
# Under an X server with a window manager, from a fresh home, the program run as an unprivileged
# user: each photo's settings sidecar follows what is done to it. Three catalogued JPEGs and a
# subfolder in Pictures; a click on p1 and the key 4 rate it, and "p1.zelk" appears beside it (0600)
# holding the rating 4; Rename from the cell's menu names it "harbour": "harbour.zelk" holds the
# rating and no "p1.zelk" is left; a drag onto the subfolder's cell moves the photo and its sidecar
# there, and the sidecar is written again at its new place, still with the rating. A screenshot
# after each step: <build>/screenshots/sidecars/*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/sidecars
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
catalogue_tool
coloured_photos "$P0" 3 160x120
mkdir -p "$P0/Sub" || fail "cannot make Sub"
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QS" set BrowseSortType 4 --as int >/dev/null || fail "qvsettings BrowseSortType"
program_unprivileged

# sidecar_rating FILE: the rating the sidecar FILE holds (empty when it holds none).
sidecar_rating() { sed -n 's/^ *"rating": *\([0-9-]*\).*/\1/p' "$1" 2>/dev/null; }
# written FILE: waits for the trace of a write of the sidecar FILE after the mark.
written() { wait_trace_after "$MARK" "sidecar: write $1" 30; }

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
wait_trace "/p3.jpg" 60
[ ! -e "$P0/p1.zelk" ] || fail "p1.zelk before anything was done"
shot 0_grid >/dev/null

# The key 4 on p1: its sidecar appears with the rating.
grid_cell p1.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on p1"
trace_mark
n=$(count_lines "browse: edited")
xdotool key 4 || fail "xdotool 4"
wait_more "$n" "browse: edited" 20
written "$P0/p1.zelk"
[ "$(sidecar_rating "$P0/p1.zelk")" = 4 ] || fail "p1.zelk holds the rating '$(sidecar_rating "$P0/p1.zelk")': $(cat "$P0/p1.zelk")"
[ "$(stat -c %a "$P0/p1.zelk")" = 600 ] || fail "p1.zelk has mode $(stat -c %a "$P0/p1.zelk")"
ls -A "$P0" | grep -q '^\.' && fail "a hidden file was left in Pictures: $(ls -A "$P0")"
sleep 0.5
shot 1_rated >/dev/null

# Rename: the sidecar takes the new name with the rating.
trace_mark
cell_menu_choose p1.jpg 17
wait_trace "dialog: shown HMRenameDialog" 30
wait_window 30 --onlyvisible --pid "$P" --name 'Rename' >/dev/null || fail "no rename dialog"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "harbour"
sleep 0.3
shot 2_rename_dialog >/dev/null
xdotool key Return
wait_trace_after "$MARK" "fileop: done rename 0 " 30
written "$P0/harbour.zelk"
[ ! -e "$P0/p1.zelk" ] || fail "p1.zelk is still there after the rename"
[ "$(sidecar_rating "$P0/harbour.zelk")" = 4 ] || fail "harbour.zelk holds the rating '$(sidecar_rating "$P0/harbour.zelk")'"
grep -q '"photo": "harbour.jpg"' "$P0/harbour.zelk" || fail "harbour.zelk names another photo: $(cat "$P0/harbour.zelk")"
sleep 0.5
shot 3_renamed >/dev/null

# A drag onto Sub: the photo and its sidecar move there; the sidecar is written at its new place.
trace_mark
n=$(count_lines "fileop: done move ")
grid_cell Sub
cell_dragged harbour.jpg "$X" "$Y"
wait_more "$n" "fileop: done move " 30
last_line "fileop: done move " | grep -q "fileop: done move 0 " || fail "the move failed: $(last_line 'fileop: done move ')"
written "$P0/Sub/harbour.zelk"
[ ! -e "$P0/harbour.zelk" ] || fail "harbour.zelk stayed behind"
ls -A "$P0" "$P0/Sub" | grep -q 'unreadable\|^\.' && fail "a sidecar was kept aside or a part left: $(ls -A "$P0" "$P0/Sub")"
[ "$(sidecar_rating "$P0/Sub/harbour.zelk")" = 4 ] || fail "Sub/harbour.zelk holds the rating '$(sidecar_rating "$P0/Sub/harbour.zelk")'"
[ "$(stat -c %a "$P0/Sub/harbour.zelk")" = 600 ] || fail "Sub/harbour.zelk has mode $(stat -c %a "$P0/Sub/harbour.zelk")"
sleep 0.5
shot 4_moved >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
