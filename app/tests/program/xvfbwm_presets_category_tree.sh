#!/bin/sh
# Under an X server with a window manager: the Presets tab's category tree and the preset grid
# below it. Before the start the store holds "Portraits" (with the preset "Soft") and "Travel"
# (with "Sunny"). In the tree the user makes a category with New Category and names it
# "Weddings", renames Travel to "Journeys" (each named row takes its sorted place), drags Weddings
# onto Portraits and deletes Journeys with its preset (the question answered Delete); Ctrl+Z
# brings Journeys back with Sunny. Choosing a category lists its presets in the grid; Sunny
# dragged from the grid onto Portraits moves there (the grid then lists Portraits' "Soft|Sunny");
# Journeys, empty now, is deleted again. Each change is read from the tree's "presets: tree ...
# rows DEPTH:NAME:X:Y:W:H|..." and the grid's "browser: preset grid ... cells NAME:X:Y:W:H|..."
# traces. After a restart the tree's preload lists "Portraits" with its two presets, then
# "Weddings" below it ("presets: category DEPTH UUID NAME N"), and the store agrees. The screens
# are kept as <build>/screenshots/presets_category_tree/{made,nested,question,undone,chosen,
# dropped,restart}.png.
. "$(dirname "$0")/lib.sh"
menus_fresh presets_category_tree 1
QP=$(dirname "$VINTREL")/../tools/qvpresets/qvpresets
[ -x "$QP" ] || fail "no $QP (build qvpresets)"
uuid_of() { sed -n 's/.*"uuid":"\([^"]*\)".*/\1/p'; }
PORTRAITS=$("$QP" category add "Portraits" | uuid_of)
[ -n "$PORTRAITS" ] || fail "qvpresets category add Portraits"
TRAVEL=$("$QP" category add "Travel" | uuid_of)
[ -n "$TRAVEL" ] || fail "qvpresets category add Travel"
printf '<?xml version="1.0"?><plist version="1.0"><dict/></plist>\n' >"$ZELK_HOME/sunny.xml"
"$QP" preset add --category "$TRAVEL" --name "Sunny" --data "$ZELK_HOME/sunny.xml" >/dev/null || fail "qvpresets preset"
"$QP" preset add --category "$PORTRAITS" --name "Soft" --data "$ZELK_HOME/sunny.xml" >/dev/null || fail "qvpresets preset"

# rows: the newest listing of the tree, "DEPTH NAME|..." in display order.
rows() {
  last_line "presets: tree " | sed 's/.* rows //' | tr '|' '\n' |
    sed 's/^\([0-9]*\):\(.*\):[0-9-]*:[0-9-]*:[0-9]*:[0-9]*$/\1 \2/' | tr '\n' '|' | sed 's/|$//'
}
# wait_listing WHAT LISTING EXPECTED: waits a minute for LISTING (rows or cells) to give EXPECTED.
wait_listing() {
  wl_deadline=$(($(now_ms) + 60000))
  until [ "$($2)" = "$3" ]; do
    [ "$(now_ms)" -lt "$wl_deadline" ] || fail "the $1 lists \"$($2)\", not \"$3\""
    sleep 0.05
  done
}
wait_rows() { wait_listing tree rows "$1"; }
# row_centre NAME: X Y on the screen at the middle of the row's text.
row_centre() {
  rc_line=$(last_line "presets: tree ")
  set -- $(echo "$rc_line" | sed 's/.*presets: tree \([0-9-]*\) \([0-9-]*\) .*/\1 \2/') \
    $(echo "$rc_line" | sed 's/.* rows //' | tr '|' '\n' | grep -F ":$1:" | head -n 1 | awk -F: '{ print $3, $4, $5, $6 }')
  [ $# -eq 6 ] || fail "no row $1 in the tree"
  X=$(($1 + $3 + 30))
  Y=$(($2 + $4 + $6 / 2))
}
# cells: the names of the grid's newest listing, "NAME|..." in display order.
cells() {
  last_line "browser: preset grid " | sed 's/.* cells //' | tr '|' '\n' | cut -d: -f1 | tr '\n' '|' | sed 's/|$//'
}
wait_cells() { wait_listing grid cells "$1"; }
# cell_centre NAME: X Y on the screen at the middle of the grid's cell NAME.
cell_centre() {
  cc_line=$(last_line "browser: preset grid " | sed 's/.*browser: preset grid //')
  set -- $(echo "$cc_line" | cut -d' ' -f1-2) \
    $(echo "$cc_line" | sed 's/.* cells //' | tr '|' '\n' | grep "^$1:" | head -n 1 | cut -d: -f2- | tr ':' ' ')
  [ $# -eq 6 ] || fail "no cell $1 in the grid"
  X=$(($1 + $3 + $5 / 2))
  Y=$(($2 + $4 + $6 / 2))
}
# drag_to TX TY: the left button pressed at X Y, moved there in steps and let go.
drag_to() {
  xdotool mousemove --sync "$X" "$Y" mousedown 1 || fail "xdotool"
  step=0
  while [ $step -lt 12 ]; do
    step=$((step + 1))
    xdotool mousemove --sync $((X + ($1 - X) * step / 12)) $((Y + ($2 - Y) * step / 12)) || fail "xdotool"
    sleep 0.05
  done
  xdotool mousemove --sync "$1" "$2" && sleep 0.3 && xdotool mouseup 1 || fail "xdotool"
}
# button NAME: X Y at the middle of the tree's button NAME once it is enabled.
button() {
  bt_deadline=$(($(now_ms) + 60000))
  until last_line "presets: button $1 " | grep -q " enabled$"; do
    [ "$(now_ms)" -lt "$bt_deadline" ] || fail "the button $1 is not enabled"
    sleep 0.05
  done
  box_centre "$(last_line "presets: button $1 ")" 5
}

menus_start
wait_trace "window: left tab Presets " 30
box_centre "$(last_line "window: left tab Presets ")" 6
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_rows "0 Portraits|0 Travel"

# A new category, named in place.
button presetCategoryNew
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_rows "0 New Category|0 Portraits|0 Travel"
xdotool key --delay 60 ctrl+a && xdotool type --delay 60 "Weddings" && xdotool key Return || fail "xdotool"
wait_rows "0 Portraits|0 Travel|0 Weddings"
sleep 0.3
screenshot presets_category_tree/made >/dev/null

# Travel renamed to Journeys.
row_centre Travel
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
button presetCategoryRename
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
sleep 0.3
xdotool key --delay 60 ctrl+a && xdotool type --delay 60 "Journeys" && xdotool key Return || fail "xdotool"
wait_rows "0 Journeys|0 Portraits|0 Weddings"

# Weddings dragged onto Portraits nests there.
row_centre Portraits
TX=$X
TY=$Y
row_centre Weddings
drag_to "$X" "$TY"
wait_rows "0 Journeys|0 Portraits|1 Weddings"
sleep 0.3
screenshot presets_category_tree/nested >/dev/null

# Journeys deleted with its preset, once the question is answered Delete.
row_centre Journeys
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
button presetCategoryDelete
shown=$(windows_shown)
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_windows_more "$shown" 60
sleep 0.3
screenshot presets_category_tree/question >/dev/null
xdotool key alt+d || fail "xdotool"
wait_rows "0 Portraits|1 Weddings"

# The delete is one step of the browse module's history: undone, Journeys is back with Sunny (the
# key goes to the window once the window manager has given it back the focus the question took).
xdotool windowactivate --sync "$win" 2>/dev/null
xdotool key --clearmodifiers ctrl+z || fail "xdotool"
wait_rows "0 Journeys|0 Portraits|1 Weddings"
sleep 0.3
screenshot presets_category_tree/undone >/dev/null

# Choosing a category lists its presets in the grid.
row_centre Journeys
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_cells "Sunny"
row_centre Portraits
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_cells "Soft"
row_centre Journeys
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_cells "Sunny"
sleep 0.3
screenshot presets_category_tree/chosen >/dev/null

# Sunny dragged from the grid onto Portraits moves there; the tree chooses Portraits.
row_centre Portraits
TX=$X
TY=$Y
cell_centre Sunny
drag_to "$TX" "$TY"
wait_cells "Soft|Sunny"
sleep 0.3
screenshot presets_category_tree/dropped >/dev/null
row_centre Journeys
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_cells ""

# Journeys, empty now, deleted again.
button presetCategoryDelete
shown=$(windows_shown)
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_windows_more "$shown" 60
xdotool key alt+d || fail "xdotool"
wait_rows "0 Portraits|1 Weddings"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# The next start lists what the user left.
menus_start
wait_trace "presets: category model ready 2 categories 2 presets " 60
listed=$(grep -a "presets: category [0-9]" "$T/trace" | head -n 2 |
  sed 's/.*presets: category \([0-9]*\) [^ ]* \(.*\)/\1 \2/' | tr '\n' '|' | sed 's/|$//')
[ "$listed" = "0 Portraits 2|1 Weddings 0" ] || fail "the preset tree after the restart: $listed"
wait_trace "window: left tab Presets " 30
box_centre "$(last_line "window: left tab Presets ")" 6
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_rows "0 Portraits|1 Weddings"
sleep 0.3
screenshot presets_category_tree/restart >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
tree=$("$QP" tree | /usr/bin/python3 -c '
import json, sys
print("|".join("%d %s %d" % (r["depth"], r["name"], r["presets"]) for r in map(json.loads, sys.stdin)))')
[ "$tree" = "0 Portraits 2|1 Weddings 0" ] || fail "the store's tree: $tree"
[ -z "$("$QP" preset list "$TRAVEL" 2>/dev/null)" ] || fail "Travel's presets are still stored"
held=$("$QP" preset list "$PORTRAITS" | sed 's/.*"name":"\([^"]*\)".*/\1/' | sort | tr '\n' '|')
[ "$held" = "Soft|Sunny|" ] || fail "Portraits holds: $held"
