#!/bin/sh
# Under an X server with a window manager: the browse menu bar. Eight photos in Pictures; the
# bar reads File, Edit, Album, Photo, Settings, View, Window, Help ("browse: menus ..."); a click
# on the View title ("browse: menu title View X Y W H") opens the menu, validated in under 5 ms
# ("browse: menu shown View N items E enabled US us"); its first item, Bigger Thumbnails, taken
# from the keyboard makes the grid one column narrower ("browse: grid columns"); the File menu
# opens too, and Advanced Search from its key shows the search window and hides it again; "D"
# from the View menu's Photo View opens the photo view, whose View menu has the
# zoom items enabled; Ctrl+R, which File's Edit in Develop shows, still opens the edit module,
# where Ctrl+Alt+E (the Effects button's key, the button hidden in the Edit button's closed
# pop-up) switches to the Effects personality.
# Screens in <build>/screenshots/browse_menus/ (view_menu.png for review).
. "$(dirname "$0")/lib.sh"
menus_fresh browse_menus 8
"$QS" set LastBrowseGridSetting 5 --as int >/dev/null || fail "qvsettings LastBrowseGridSetting"

menus_start
last_line "browse: menus " | grep -q "browse: menus File|Edit|Album|Photo|Settings|View|Window|Help$" ||
  fail "the bar's menus: $(last_line 'browse: menus ')"

open_menu View
line=$(last_line "browse: menu shown View ")
us=$(echo "$line" | awk '{ print $(NF - 1) }')
echo "View menu validated in $us us: $line"
[ "$us" -lt 5000 ] || fail "the View menu took $us us to validate"
sleep 0.3
shot view_menu >/dev/null
cp "$SHOTS/view_menu.png" "$SCREENSHOTS/view_menu.png" 2>/dev/null

# Bigger Thumbnails, the first item, from the keyboard: one column fewer.
n=$(count_lines "browse: grid columns ")
xdotool key Down Return || fail "xdotool Down Return"
wait_more "$n" "browse: grid columns "
last_line "browse: grid columns " | grep -q "grid columns 4," || fail "bigger thumbnails: $(last_line 'browse: grid columns ')"
shot bigger_thumbnails >/dev/null

open_menu File
last_line "browse: menu shown File " | grep -q " items " || fail "the File menu was not validated"
sleep 0.3
shot file_menu >/dev/null
xdotool key Escape
# Advanced Search's key shows the search window, and hides it again.
shown=$(windows_shown)
xdotool key --clearmodifiers ctrl+alt+f || fail "xdotool ctrl+alt+f"
wait_windows_more "$shown" 30
wait_trace "search: shown" 30
sleep 0.3
shot advanced_search_window >/dev/null
xdotool key --clearmodifiers ctrl+alt+f || fail "xdotool ctrl+alt+f"
as_deadline=$(($(now_ms) + 30000))
while [ "$(windows_shown)" -gt "$shown" ]; do
  [ "$(now_ms)" -lt "$as_deadline" ] || fail "the search window stayed after its key"
  sleep 0.05
done

# Photo View's key opens the photo view; the View menu then offers the zoom items.
grid_cell p2.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on p2"
n=$(count_lines "detail: fitReady ")
xdotool key d || fail "xdotool key d"
wait_more "$n" "detail: fitReady "
open_menu View
line=$(last_line "browse: menu shown View ")
echo "in the photo view: $line"
sleep 0.3
shot view_menu_photo_view >/dev/null
xdotool key Escape
# The File menu shows Edit in Develop with the module button's Ctrl+R; the key still reaches the button.
# The developed photo, which always comes (the picture at hand before it may not be painted when
# the machine is busy).
n=$(count_lines "edit: document shown")
xdotool key ctrl+r || fail "xdotool ctrl+r"
wait_more "$n" "edit: document shown" 120
shot edit_from_key >/dev/null
wait_trace "edit: document shown" 120
trace_mark
xdotool key --clearmodifiers ctrl+alt+e || fail "xdotool ctrl+alt+e"
wait_trace_after "$MARK" "edit: tab selected Effects " 60
sleep 0.3
shot effects_from_key >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
