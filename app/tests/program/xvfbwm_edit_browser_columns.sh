#!/bin/sh
# Under an X server with a window manager: a grey photo opened in the edit module; View > Preset
# Browser > Three Columns lays the left panel's browsers out in three columns, and the Effects
# tab's Filters browser then shows its cells three across; the menu shows the choice checked. The
# screens are kept as <build>/screenshots/edit_browser_columns_{menu,three}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
F="$T/grey.png"
/usr/bin/convert -size 600x400 'xc:rgb(150,150,150)' "$F" || fail "no convert"
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
wait_trace "edit: menus File|Edit|Layer|Mask|Photo|Settings|View|Window|Help" 30
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "view: painted generation" 60

# view_columns ENTRY: View > Preset Browser > ENTRY.
view_columns() {
  edit_title View
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
  edit_item View "Preset Browser"
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
  edit_item "Preset Browser" "$1"
  [ -n "${2:-}" ] && screenshot "$2" >/dev/null
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
}
# distinct_columns: how many places across the pictured cells of the filters browser stand at.
distinct_columns() {
  grep -a "edit: style cell .* pictured " "$T/trace" | awk '{ print $(NF - 3) }' | sort -u | wc -l
}

view_columns "Three Columns" edit_browser_columns_menu
# The choice shows checked when the menu opens again.
shown=$(grep -cF "edit: menu item Preset Browser|Three Columns " "$T/trace")
edit_title View
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
edit_item View "Preset Browser"
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
deadline=$(($(now_ms) + 30000))
until [ "$(grep -cF "edit: menu item Preset Browser|Three Columns " "$T/trace")" -gt "$shown" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the submenu did not open again"
  sleep 0.05
done
grep -F "edit: menu item Preset Browser|Three Columns " "$T/trace" | tail -n 1 | grep -q " checked$" ||
  fail "Three Columns is not checked"
xdotool key Escape Escape || fail "xdotool"

sleep 0.3
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
wait_trace "window: left tab Filters " 30
click_traced "window: left tab Filters"
wait_trace "edit: style cell vignette pictured " 60
wait_trace "edit: style cell glow pictured " 30
sleep 0.5
screenshot edit_browser_columns_three >/dev/null
cells=$(grep -a "edit: style cell .* pictured " "$T/trace" | awk '{ print $(NF - 5) }' | sort -u | wc -l)
[ "$cells" -ge 3 ] || fail "fewer than three filter cells pictured ($cells)"
[ "$(distinct_columns)" -eq 3 ] || fail "the cells are not three across: $(grep -a "edit: style cell" "$T/trace" | tail -n 6)"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
