#!/bin/sh
# Under an X server with a window manager: a plain raw opened in the edit module with the preset
# "Bright" (+1.5 EV) in the preset store. The Presets tab's cell of Bright shows the photo with the
# preset applied (brighter than the photo itself); View > Preset Browser > List turns the cells
# into rows with the picture beside the name (checked in the menu, kept for the next start); a
# right click on the row opens the browser's menu, whose Apply Preset applies Bright as one step.
# The screens are kept as <build>/screenshots/edit_preset_browser_{start,pictured,list,menu,applied}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
bright_preset_edit edit_preset_browser_start
QS=$(dirname "$VINTREL")/../tools/qvsettings/qvsettings

# preset_cell: sets CELL to Bright's cell "X Y W H" on the screen, from the grid's last trace line.
preset_cell() {
  pc_line=$(last_line "browser: preset grid " | sed 's/.*browser: preset grid //')
  set -- $pc_line
  pc_cell=$(echo "$pc_line" | sed 's/.* cells //' | tr '|' '\n' | grep '^Bright:' | head -n 1 | cut -d: -f2- | tr ':' ' ')
  [ -n "$pc_cell" ] || fail "the grid lists no Bright: $pc_line"
  CELL=$(echo "$1 $2 $pc_cell" | awk '{ print $1 + $3, $2 + $4, $5, $6 }')
}
# cell_mean SHOT X Y W H: the mean grey of the middle half of the box.
cell_mean() {
  /usr/bin/python3 -c 'import sys
from PIL import Image, ImageStat
x, y, w, h = map(int, sys.argv[2:6])
im = Image.open(sys.argv[1]).convert("L").crop((x + w // 4, y + h // 4, x + 3 * w // 4, y + 3 * h // 4))
print(int(ImageStat.Stat(im).mean[0]))' "$@"
}

# The cell's picture is the photo brightened: its middle brighter than the photo's.
wait_trace "edit: preset cell bright-preset pictured " 120
sleep 0.5
preset_cell
shot=$(screenshot edit_preset_browser_pictured)
pictured=$(cell_mean "$shot" $CELL)
[ "$pictured" -gt $((PLAIN + 15)) ] || fail "the cell's picture ($pictured) is not the photo ($PLAIN) brightened"

# View > Preset Browser > List: rows as tall as a list's, the picture at the row's left.
edit_title View
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
edit_item View "Preset Browser"
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
edit_item "Preset Browser" List
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
deadline=$(($(now_ms) + 30000))
until last_line "browser: preset grid " | grep -qE " cells (.*\|)?Bright:[0-9]+:[0-9]+:[0-9]+:40(\||$)"; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the cells are not rows: $(last_line "browser: preset grid ")"
  sleep 0.05
done
sleep 0.5
preset_cell
set -- $CELL
shot=$(screenshot edit_preset_browser_list)
# The picture: the square at the row's left, as bright as the thumbnail was.
row_picture=$(cell_mean "$shot" $(($1 + 4)) $(($2 + 4)) 32 32)
[ "$row_picture" -gt $((PLAIN + 15)) ] || fail "the row's picture ($row_picture) is not the brightened photo"
edit_title View
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
edit_item View "Preset Browser"
shown=$(count_lines "edit: menu item Preset Browser|List ")
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
wait_more "$shown" "edit: menu item Preset Browser|List " 30
last_line "edit: menu item Preset Browser|List " | grep -q " checked$" || fail "List is not checked"
last_line "edit: menu item Preset Browser|Thumbnail " | grep -q " unchecked$" || fail "Thumbnail is still checked"
xdotool key Escape Escape || fail "xdotool"
sleep 0.3

# A right click on the row: the browser's menu; Apply Preset applies Bright, one step.
history_steps() { count_lines "edit: history "; }
steps=$(history_steps)
box_centre "x $CELL" 2
xdotool mousemove --sync "$X" "$Y" click 3 || fail "xdotool"
wait_trace "browser: preset menu item Apply Preset|" 30
line=$(last_line "browser: preset menu item Apply Preset|")
echo "$line" | grep -q " enabled$" || fail "Apply Preset is disabled: $line"
last_line "browser: preset menu item " | grep -q "Import Presets...|" || fail "the menu ends without Import Presets..."
screenshot edit_preset_browser_menu >/dev/null
set -- $(echo "$line" | sed 's/.*Apply Preset|//')
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
wait_trace "edit: history Replace Filter 'Bright'" 30
until_mean edit_preset_browser_applied 60 '[ "$MEAN" -gt $((PLAIN + 15)) ]'
[ "$(history_steps)" -eq $((steps + 1)) ] || fail "the menu's Apply Preset made $(($(history_steps) - steps)) steps"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
# The list view is the stored one.
[ "$("$QS" get PresetBrowserViewMode | tr -d ' \n')" = 1 ] || fail "the list view is not stored: $("$QS" get PresetBrowserViewMode)"
