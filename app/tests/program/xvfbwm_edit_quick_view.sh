#!/bin/sh
# Under an X server with a window manager: a plain raw opened in the edit module with the preset
# "Bright" (+1.5 EV) in the preset store. Window > Open Quick View Browser shows the Presets tab's
# presets as large cells over the window, Bright's showing the photo brightened; a click on it
# applies Bright as one step and closes the quick view. Its key (Ctrl+Shift+P) opens it again and
# Escape closes it without a step. The screens are kept as
# <build>/screenshots/edit_quick_view_{start,menu,shown,applied}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
bright_preset_edit edit_quick_view_start
wait_trace "edit: preset cell bright-preset pictured " 120
history_steps() { count_lines "edit: history "; }

# The Window menu's entry, enabled on the Presets tab.
edit_title Window
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
edit_item Window "Open Quick View Browser"
last_line "edit: menu item Window|Open Quick View Browser " | grep -q " enabled " ||
  fail "Open Quick View Browser is disabled: $(last_line "edit: menu item Window|Open Quick View Browser ")"
screenshot edit_quick_view_menu >/dev/null
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"

# quick_cell: sets CELL to Bright's cell "X Y W H" on the screen in the newest quick view.
quick_cell() {
  qc_line=$(last_line "browser: quick view grid " | sed 's/.*browser: quick view grid //')
  set -- $qc_line
  qc_cell=$(echo "$qc_line" | sed 's/.* cells //' | tr '|' '\n' | grep '^Bright:' | head -n 1 | cut -d: -f2- | tr ':' ' ')
  [ -n "$qc_cell" ] || fail "the quick view lists no Bright: $qc_line"
  CELL=$(echo "$1 $2 $qc_cell" | awk '{ print $1 + $3, $2 + $4, $5, $6 }')
}
deadline=$(($(now_ms) + 30000))
until last_line "browser: quick view grid " | grep -q " cells .*Bright:"; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "no quick view with Bright"
  sleep 0.05
done
sleep 0.5
quick_cell
set -- $CELL
[ "$3" -ge 150 ] || fail "the quick view's cells are small: $CELL"
shot=$(screenshot edit_quick_view_shown)
level=$(/usr/bin/python3 -c 'import sys
from PIL import Image, ImageStat
x, y, w, h = map(int, sys.argv[2:6])
im = Image.open(sys.argv[1]).convert("L").crop((x + w // 4, y + h // 4, x + 3 * w // 4, y + 3 * h // 4))
print(int(ImageStat.Stat(im).mean[0]))' "$shot" $CELL)
[ "$level" -gt $((PLAIN + 15)) ] || fail "the quick view's Bright ($level) is not the photo ($PLAIN) brightened"

# A click on the cell: applied, one step, the quick view gone.
steps=$(history_steps)
box_centre "x $CELL" 2
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
wait_trace "edit: history Replace Filter 'Bright'" 30
wait_trace "browser: quick view finished 1" 30
until_mean edit_quick_view_applied 60 '[ "$MEAN" -gt $((PLAIN + 15)) ]'
[ "$(history_steps)" -eq $((steps + 1)) ] || fail "the click made $(($(history_steps) - steps)) steps"

# The key opens it again; Escape closes it with nothing applied.
views=$(count_lines "browser: quick view grid ")
set -- $rect
xdotool mousemove "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" key ctrl+shift+p || fail "xdotool"
wait_more "$views" "browser: quick view grid " 30
sleep 0.3
xdotool key Escape || fail "xdotool"
wait_trace "browser: quick view finished 0" 30
[ "$(history_steps)" -eq $((steps + 1)) ] || fail "closing the quick view made a step"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
