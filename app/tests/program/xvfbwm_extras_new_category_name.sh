#!/bin/sh
# Under an X server with a window manager, from a fresh home holding the preset category
# "Journeys": File > Manage Extras..., Presets tab, Add with nothing chosen: "New Category" opens
# in its row's editor with the text selected, and stays so once the store has the category and the
# row has taken its sorted place below Journeys; "Portraits" typed (no select-all first) and Return
# name it "Portraits", kept in the store. Screens in <build>/screenshots/extras_new_category_name/.
. "$(dirname "$0")/lib.sh"
menus_fresh extras_new_category_name 1
QP=$(dirname "$VINTREL")/../tools/qvpresets/qvpresets
[ -x "$QP" ] || fail "no $QP (build qvpresets)"
"$QP" category add "Journeys" | grep -q '"uuid"' || fail "qvpresets category add Journeys"

# row_y NAME: the top of NAME's row as last traced.
row_y() { last_line "extras: preset row presets $1 " | sed "s/.*extras: preset row presets $1 //" | awk '{ print $2 }'; }

menus_start
open_menu File
wait_trace "browse: menu item File|Manage Extras... " 30
browse_menu_entry File "Manage Extras..."
wait_trace "extras: tab button presets " 60
wait_window 60 --onlyvisible --pid "$P" --name '^Extras Manager$' >/dev/null || fail "no Extras Manager"
click_traced "extras: tab button presets"
wait_trace "extras: preset tree presets " 30
presets_wait_rows "0:Journeys"

# Add: the new row in edit; once the store's answer has moved it below Journeys, the name typed.
until last_line "extras: preset button presets add " | grep -q " enabled$"; do sleep 0.05; done
box_centre "$(last_line "extras: preset button presets add ")" 7
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool on Add"
presets_wait_rows "0:Journeys|0:New Category"
nc_deadline=$(($(now_ms) + 60000))
until [ -n "$(row_y 'New Category')" ] && [ "$(row_y 'New Category')" -gt "$(row_y Journeys)" ]; do
  [ "$(now_ms)" -lt "$nc_deadline" ] || fail "the new category did not take its place below Journeys"
  sleep 0.05
done
sleep 0.5
shot editing >/dev/null
xdotool type --delay 60 "Portraits" || fail "xdotool type"
sleep 0.3
shot typed >/dev/null
xdotool key Return || fail "xdotool Return"
presets_wait_rows "0:Journeys|0:Portraits"
shot named >/dev/null

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
tree=$("$QP" tree)
echo "$tree" | grep -q '"name":"Portraits"' || fail "the store has no Portraits: $tree"
! echo "$tree" | grep -q 'New Category' || fail "the store kept a \"New Category\": $tree"
