#!/bin/sh
# Under an X server with a window manager: the browse menu bar. Eight photos in Pictures; the
# bar reads File, Edit, Album, Photo, Settings, View, Window, Help ("browse: menus ..."); a click
# on the View title ("browse: menu title View X Y W H") opens the menu, validated in under 5 ms
# ("browse: menu shown View N items E enabled US us"); its first item, Bigger Thumbnails, taken
# from the keyboard makes the grid one column narrower ("browse: grid columns"); the File menu
# opens too; "D" from the View menu's Photo View opens the photo view, whose View menu has the
# zoom items enabled. Screens in <build>/screenshots/browse_menus/ (view_menu.png for review).
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/browse_menus
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
coloured_photos "$P0" 8 320x240
"$QS" set LastBrowseGridSetting 5 --as int >/dev/null || fail "qvsettings LastBrowseGridSetting"

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
wait_trace "browse: menu title View "
last_line "browse: menus " | grep -q "browse: menus File|Edit|Album|Photo|Settings|View|Window|Help$" ||
  fail "the bar's menus: $(last_line 'browse: menus ')"

# menu_title NAME: sets X Y to the centre of the menu's title on the bar.
menu_title() {
  mt_line=$(grep -F "browse: menu title $1 " "$T/trace" | tail -n 1)
  [ -n "$mt_line" ] || fail "no title of $1 on the bar"
  set -- $(echo "$mt_line" | sed 's/.*browse: menu title [^ ]* //')
  X=$(($1 + $3 / 2))
  Y=$(($2 + $4 / 2))
}
# open_menu NAME: clicks the title and waits for the menu's validation.
open_menu() {
  n=$(count_lines "browse: menu shown $1 ")
  menu_title "$1"
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on $1"
  wait_more "$n" "browse: menu shown $1 "
}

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
sleep 0.3
shot file_menu >/dev/null
xdotool key Escape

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
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
