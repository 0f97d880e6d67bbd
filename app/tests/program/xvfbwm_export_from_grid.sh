#!/bin/sh
# Under an X server with a window manager, from a fresh home: two catalogued photos. A right click
# on p1's cell and the menu's "Export..." open the Export dialog for that photo ("Export - 1 Photo
# in 1 Folder"), as File > Export... does, and no box says export is not available; Cancel closes
# it. The right column's Export button is disabled with nothing selected, enabled once both photos
# are (Ctrl+A), and its click opens the dialog for the two. Screens in
# <build>/screenshots/export_from_grid/*.png.
. "$(dirname "$0")/lib.sh"
catalogued_photos export_from_grid 2 320x240

menus_start

# not_available_box: fails when a box saying export is not available is on the screen.
not_available_box() {
  [ -z "$(windows --onlyvisible --pid "$P" --name '^Export$')" ] || fail "a box \"Export\" (not available) is shown"
}
# dialog_for TITLE: waits for the Export dialog titled TITLE, screen SHOT, and closes it with Cancel.
dialog_for() {
  wait_trace_after "$MARK" "exportdlg: shown " 60
  wait_trace_after "$MARK" "exportdlg: button Cancel " 30
  dlg=$(wait_window 30 --onlyvisible --pid "$P" --name "^$1\$") || fail "no window \"$1\""
  not_available_box
  sleep 0.5
  shot "$SHOT" >/dev/null
  grep -aq "not available in this version" "$(log)" 2>/dev/null && fail "the log says export is not available"
  set -- $(last_line "exportdlg: button Cancel " | sed 's/.*exportdlg: button Cancel //')
  xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on Cancel"
  dd_deadline=$(($(now_ms) + 30000))
  while [ -n "$(windows --onlyvisible --pid "$P" --name "^$1\$")" ]; do
    [ "$(now_ms)" -lt "$dd_deadline" ] || fail "the Export dialog stayed after Cancel"
    sleep 0.1
  done
}

# The grid's menu on p1: Export... enabled, clicked.
grid_cell p1.jpg
n=$(count_lines "menu: item 32 ")
xdotool mousemove --sync "$X" "$Y" click 3 || fail "xdotool right click on p1.jpg"
wait_more "$n" "menu: item 32 " 30
menu_item 32
[ "$ENABLED" = 1 ] || fail "the grid menu's Export... is disabled: $mi_line"
echo "$mi_line" | grep -q " Export\.\.\.$" || fail "the grid menu's entry 32 is not Export...: $mi_line"
sleep 0.3
shot grid_menu >/dev/null
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on Export..."
SHOT=dialog_from_menu dialog_for "Export - 1 Photo in 1 Folder"

# The right column's Export button: disabled without a selection, enabled with one.
xdotool key --clearmodifiers ctrl+shift+a
wait_trace "browse: selection 0 of 2" 30
ub_deadline=$(($(now_ms) + 30000))
until last_line "browse: utility Export " | grep -q " disabled$"; do
  [ "$(now_ms)" -lt "$ub_deadline" ] || fail "the Export button is not disabled without a selection: $(last_line 'browse: utility Export ')"
  sleep 0.1
done
grid_cell p1.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on p1.jpg"
xdotool key --clearmodifiers ctrl+a
wait_trace "browse: selection 2 of 2" 30
until last_line "browse: utility Export " | grep -q " enabled$"; do
  [ "$(now_ms)" -lt "$ub_deadline" ] || fail "the Export button is not enabled with two photos: $(last_line 'browse: utility Export ')"
  sleep 0.1
done
shot button_enabled >/dev/null
trace_mark
box_centre "$(last_line 'browse: utility Export ')" 5
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the Export button"
SHOT=dialog_from_button dialog_for "Export - 2 Photos in 1 Folder"

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
