#!/bin/sh
# Under an X server with a window manager: the grid and the single-photo view with the filmstrip.
# A generated folder of eight photos in Pictures; a double click on the cell of p3 switches to the
# single-photo view ("browse: view detail") with the strip beneath it holding the folder's photos
# in grid order and p3 selected; Right selects p4; Escape returns to the grid ("browse: view
# grid"); Return on the selected photo switches again with p4 selected. In the single-photo view
# every strip cell shows its own photo (p3's too, the one viewed first). The screens are kept in
# <build>/screenshots/browse_filmstrip/.
. "$(dirname "$0")/lib.sh"
browse_fresh
seen_greeting
SHOTS=$SCREENSHOTS/browse_filmstrip
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
shot() { screen_png "$SHOTS/$1.png" || fail "no screenshot $1"; }
coloured_photos "$P0" 8 320x240
selected_is() {
  last_line "filmstrip: selected " | grep -q "/$1\$" || fail "the strip should select $1: $(last_line 'filmstrip: selected ')"
}

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
shot 01_grid

# A double click on p3: the single-photo view, the strip beneath it in grid order, p3 selected.
c=$(count_lines "filmstrip: cell ")
open_detail p3.jpg
wait_strip_traced "$c"
selected_is p3.jpg
strip=$(grep -F "filmstrip: cell " "$T/trace" | awk '{ print $NF }' | sed 's|.*/||' | tr '\n' ' ')
echo "strip: $strip"
grid=$(grep -E " browse: cell [0-9]+ -?[0-9]+ " "$T/trace" | awk '{ print $NF }' | sed 's|.*/||' | tr '\n' ' ')
[ -n "$strip" ] || fail "no filmstrip cells"
case "$grid" in "$strip"*) ;; *) fail "the strip is not in grid order: strip $strip, grid $grid" ;; esac
strip_pictured "$SHOTS/02_detail_p3.png"

# Right: p4.
n=$(count_lines "filmstrip: selected ")
xdotool key Right || fail "xdotool Right"
wait_more "$n" "filmstrip: selected "
selected_is p4.jpg
strip_pictured "$SHOTS/03_detail_p4.png"

# Escape: the grid.
n=$(count_lines "browse: view grid")
xdotool key Escape || fail "xdotool Escape"
wait_more "$n" "browse: view grid"
shot 04_grid_back

# Return on the selected photo: the single-photo view again on p4.
n=$(count_lines "browse: view detail")
m=$(count_lines "filmstrip: selected ")
xdotool key Return || fail "xdotool Return"
wait_more "$n" "browse: view detail"
wait_more "$m" "filmstrip: selected "
selected_is p4.jpg
strip_pictured "$SHOTS/05_detail_again.png"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
