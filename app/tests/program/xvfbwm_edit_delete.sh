#!/bin/sh
# Under an X server with a window manager: deleting from the edit module. A raw opened from the
# browse grid into the edit module; the Delete key asks once whether the open photo's file goes
# to the Trash ("fileop: ask trash PATH"), once per press, once F shows the strip (Escape keeps
# it); the strip's context menu offers Delete and choosing it asks the same for the strip's
# selection; its Rating sub-menu rates the photo. The screens are kept as
# <build>/screenshots/edit_delete{,_menu,_rating}.png.
. "$(dirname "$0")/lib.sh"
chart_to_edit 1200x800
xdotool windowactivate --sync "$window" 2>/dev/null
sleep 0.5
# The Delete key: the open photo, one trash call per press.
n=$(count_lines "fileop: ask trash ")
# F shows the strip (Delete acts on the strip's photos only while it shows), then Delete; the
# program takes the keys in order.
xdotool key f Delete || fail "xdotool f Delete"
wait_more "$n" "fileop: ask trash " 60
last_line "fileop: ask trash " | grep -q "/chart.dng\$" ||
  fail "Delete trashed something else: $(last_line 'fileop: ask trash ')"
sleep 0.5
[ "$(count_lines "fileop: ask trash ")" -eq $((n + 1)) ] || fail "one press asked more than once"
screenshot edit_delete >/dev/null
# The question kept: Escape says no, the photo stays.
xdotool key Escape
sleep 0.5
[ -f "$P0/chart.dng" ] || fail "the photo went although the question was answered no"
# The strip's context menu: a right click on its cell (the strip runs along the window's bottom,
# its first cell at the left); Delete is its one enabled entry here, the first Down reaches it.
eval "$(xdotool getwindowgeometry --shell "$window")"
n=$(count_lines "fileop: ask trash ")
xdotool mousemove "$((X + 80))" "$((Y + HEIGHT - 80))" click 3 || fail "xdotool right click on the strip"
sleep 0.5
screenshot edit_delete_menu >/dev/null
xdotool key Down Return || fail "xdotool Down Return"
wait_more "$n" "fileop: ask trash " 60
last_line "fileop: ask trash " | grep -q "/chart.dng\$" ||
  fail "the menu's Delete trashed something else: $(last_line 'fileop: ask trash ')"
xdotool key Escape
sleep 0.5
# The menu's Rating sub-menu (the third enabled entry, after Delete and Create Version; Clear, then
# one to five stars) rates the photo three stars, as the catalogue then says.
xdotool mousemove "$((X + 80))" "$((Y + HEIGHT - 80))" click 3 || fail "xdotool right click on the strip"
sleep 0.5
xdotool key Down Down Down Return || fail "xdotool to the Rating sub-menu"
sleep 0.3
screenshot edit_delete_rating >/dev/null
xdotool key Down Down Down Return || fail "xdotool three stars"
deadline=$(($(now_ms) + 30000))
until "$QC" get "$P0/chart.dng" 2>/dev/null | grep -q '"rating":3\b'; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the menu's three stars did not reach the catalogue: $("$QC" get "$P0/chart.dng")"
  sleep 0.2
done
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
