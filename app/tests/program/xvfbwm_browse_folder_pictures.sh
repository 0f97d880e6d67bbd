#!/bin/sh
# Under an X server with a window manager: a catalogued tree under Pictures opened from its cell;
# each folder shown that holds photos gets one of its own photos as its picture ("sources: folder
# preview"), found in the background; a folder holding only subfolders gets none. Screen in
# <build>/screenshots/browse_folder_pictures.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
seen_greeting
catalogue_tool
r="$P0/tree"
mkdir -p "$r/a" "$r/b" "$r/only/c" || fail "cannot make the tree"
for d in a b only/c; do /usr/bin/convert -size 400x300 plasma:fractal "$r/$d/p.jpg" || fail "no photo in $d"; done
"$QC" add "$r" >/dev/null || fail "qvcatalog add $r"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
grid_cell tree
n=$(count_lines "browse: first screen complete")
xdotool mousemove --sync "$X" "$Y" click --repeat 2 --delay 80 1 || fail "xdotool double click on tree"
wait_more "$n" "browse: first screen complete" 60
wait_trace "browse: location 1 $r" 60
wait_trace "sources: discovery done" 60
grep -F "sources: folder preview $r/a " "$T/trace" | grep -qF " $r/a/p.jpg" || fail "a has not its own picture"
grep -F "sources: folder preview $r/b " "$T/trace" | grep -qF " $r/b/p.jpg" || fail "b has not its own picture"
grep -F "sources: folder preview $r/only " "$T/trace" && fail "only (subfolders only) got a picture"
sleep 1
screenshot browse_folder_pictures >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
