#!/bin/sh
# Under an X server with a window manager: the grid's context menu opens "Thumbnail View Options";
# choosing "Fill" and the "Light" theme there shows at once on the grid (a cell's margin turns
# light while the dialog is open), and OK keeps it (traced as the cell style) and remembers it for
# the next start; Ctrl+Alt+Shift+I then shows the selected photo's debug page in a window of its
# own. Screens: <build>/screenshots/browse_view_options*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
seen_greeting
coloured_photos "$P0" 3 160x120
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "browse: cell " 60
sleep 0.5

# cell_margin SHOT: the grey level of p2.jpg's cell (not selected) just inside its top-left corner.
cell_margin() {
  set -- "$1" $(grep -E " browse: cell [0-9]+ -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ " "$T/trace" | grep -F "/p2.jpg" | tail -n 1 |
    awk '{ for (i = 1; i <= NF; i++) if ($i == "cell") { print $(i + 2), $(i + 3); exit } }')
  /usr/bin/python3 - "$@" <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("L")
print(shot.getpixel((int(sys.argv[2]) + 3, int(sys.argv[3]) + 3)))
PY
}

dark=$(cell_margin "$(screenshot browse_view_options_before)") || fail "cannot sample the cell"
[ "$dark" -lt 128 ] || fail "the default cells are not dark: $dark"
grid_cell p1.jpg
n=$(count_lines "menu: item 0 ")
xdotool mousemove --sync "$X" "$Y" click 3 || fail "xdotool right click on p1.jpg"
wait_more "$n" "menu: item 0 " 30
grep -F "menu: item 0 " "$T/trace" | tail -n 1 | grep -q " 1 Thumbnail View Options...$" ||
  fail "no enabled Thumbnail View Options entry: $(last_line 'menu: item 0 ')"
box_centre "$(last_line 'menu: item 0 ')" 5
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on Thumbnail View Options"
wait_trace "dialog: shown BRThumbViewOptionsDlg" 30
dialog=$(wait_window 30 --onlyvisible --pid "$P" --name '^Thumbnail View Options$' | head -n 1) || fail "no options dialog"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
sleep 0.3
# The keyboard walks the form: Size, then Fitting (Down: "Fill"), then Theme (Down: "Light").
xdotool key --clearmodifiers Tab Down Tab Down
sleep 0.5
light=$(cell_margin "$(screenshot browse_view_options_dialog)") || fail "cannot sample the cell"
[ "$light" -gt 180 ] || fail "the grid did not turn light while the dialog is open: $light (was $dark)"
xdotool key --clearmodifiers Return
wait_trace "browse: cell style Light size 0 fitting 1 " 30
sleep 0.5
after=$(cell_margin "$(screenshot browse_view_options_after)") || fail "cannot sample the cell"
[ "$after" -gt 180 ] || fail "the light cells did not stay after OK: $after"

# Ctrl+Alt+Shift+I: the debug page of the selected photo in a window of its own.
xdotool key --clearmodifiers ctrl+alt+shift+i || fail "xdotool ctrl+alt+shift+i"
wait_trace "dialog: shown BRDebugInfoWindow " 30
wait_window 30 --onlyvisible --pid "$P" --name '^Debug Info for p1.jpg$' >/dev/null || fail "no debug window of p1.jpg"
sleep 0.5
screenshot browse_view_options_debug >/dev/null
sleep 0.3
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
style=$("$QS" get ThumbViewThemeLastStyle 2>/dev/null) || fail "qvsettings get"
[ -n "$style" ] || fail "no last thumbnail style remembered"

# The next start shows the saved style.
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "browse: cell " 60
sleep 1
again=$(cell_margin "$(screenshot browse_view_options_restart)") || fail "cannot sample the cell"
[ "$again" -gt 180 ] || fail "the saved style is not shown after a restart: $again"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
