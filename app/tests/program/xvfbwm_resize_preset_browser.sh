#!/bin/sh
# Under an X server with a window manager, from a fresh home past the greeting, the program without
# root's right to pass permissions: a catalogued 1200x800 photo and the stored resize preset
# "Poster 200" (the photo's settings at 200 %, kept by `qvresize preset save`, the photo then back
# at 100 %). Opened in Resize, the preset browser beside the view lists "Poster 200" (screen
# 01_browser); a click on its traced row applies it (2400 x 1600) in one step that Edit > Undo
# takes back and Edit > Redo gives again. The row's context menu (screen 02_menu) renames it to
# "Poster Big"; the browser's + button saves the photo's settings as "Web"; the context menu's
# Delete Preset, answered Yes, takes "Web" away again. Screens in
# <build>/screenshots/resize_preset_browser/.
. "$(dirname "$0")/lib.sh"
catalogued_photos resize_preset_browser 1 1200x800
QR=$(dirname "$VINTREL")/../tools/qvresize/qvresize
[ -x "$QR" ] || fail "no $QR (build qvresize)"
"$QR" set "$P0/p1.jpg" --percent 200 | grep -q '"stored":true' || fail "qvresize set 200"
"$QR" preset save "Poster 200" "$P0/p1.jpg" | grep -q '"name":"Poster 200"' || fail "qvresize preset save"
"$QR" set "$P0/p1.jpg" --percent 100 | grep -q '"stored":true' || fail "qvresize set 100"
program_unprivileged
grid_shown
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the cell"
resize_open
wait_trace "resize: preset row Poster 200 " 30
sleep 0.3
shot 01_browser >/dev/null
resize_menu() { module_menu_pick resize "$1" "$2"; }
# row_menu NAME ENTRY: the context menu of NAME's row opened by a right click and ENTRY clicked.
row_menu() {
  rm_n=$(count_lines "resize: preset menu item $2|")
  set -- "$1" "$2" $(last_line "resize: preset row $1 " | sed "s/.*resize: preset row $1 //")
  xdotool mousemove --sync "$(($3 + $5 / 2))" "$(($4 + $6 / 2))" click 3 || fail "xdotool right click"
  wait_more "$rm_n" "resize: preset menu item $2|" 30
  [ -n "${SHOT_MENU:-}" ] && { sleep 0.3; shot "$SHOT_MENU" >/dev/null; }
  set -- $(last_line "resize: preset menu item $2|" | sed "s/.*resize: preset menu item $2|//")
  [ "$5" = enabled ] || fail "the menu's $2 is $5"
  xdotool mousemove "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" click 1 || fail "xdotool"
}
# dialog_typed TITLE TEXT: the dialog of that title given TEXT and Return.
dialog_typed() {
  dt=$(wait_window 30 --onlyvisible --pid "$P" --name "^$1\$") || fail "no dialog $1"
  sleep 0.3
  xdotool windowactivate --sync "$dt" 2>/dev/null || true
  xdotool type --delay 20 "$2" || fail "xdotool type"
  xdotool key Return || fail "xdotool key"
}

# A click on the row applies the preset, one step.
trace_mark
click_traced "resize: preset row Poster 200"
wait_trace_after "$MARK" "resize: preset applied " 30
wait_trace_after "$MARK" "resize: pixels 2400 1600" 30
trace_mark
resize_menu Edit Undo
wait_trace_after "$MARK" "resize: pixels 1200 800" 30
trace_mark
resize_menu Edit Redo
wait_trace_after "$MARK" "resize: pixels 2400 1600" 30

# Renamed from its context menu.
trace_mark
SHOT_MENU=02_menu row_menu "Poster 200" "Rename Preset..."
dialog_typed "Rename Preset" "Poster Big"
wait_trace_after "$MARK" "resize: preset row Poster Big " 30

# The photo's settings saved as a new preset by the + button.
trace_mark
click_traced "resize: field savePresetButton"
dialog_typed "Save Settings as Preset" "Web"
wait_trace_after "$MARK" "resize: preset saved " 30
wait_trace_after "$MARK" "resize: preset row Web " 30
sleep 0.3
shot 03_saved >/dev/null

# Deleted from its context menu, answered Yes.
trace_mark
row_menu "Web" "Delete Preset"
box=$(wait_window 30 --onlyvisible --pid "$P" --name '^Resize$') || fail "no question before the delete"
sleep 0.3
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return || fail "xdotool key"
deadline=$(($(now_ms) + 30000))
until [ -z "$("$QR" preset list | grep -F '"name":"Web"')" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "Web is still kept: $("$QR" preset list)"
  sleep 0.2
done
wait_trace_after "$MARK" "resize: preset row Poster Big " 30
sleep 0.3
shot 04_deleted >/dev/null
stop
listed=$("$QR" preset list)
echo "$listed" | grep -qF '"name":"Poster Big"' || fail "the renamed preset is not kept: $listed"
echo "resize preset browser: $listed"
