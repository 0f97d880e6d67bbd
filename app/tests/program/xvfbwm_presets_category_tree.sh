#!/bin/sh
# Under an X server with a window manager: the Presets tab's category tree. Before the start the
# store holds "Portraits" and "Travel" (with the preset "Sunny"). In the tree the user makes a
# category with New Category and names it "Weddings", renames Travel to "Journeys" (each named row
# takes its sorted place), drags Weddings
# onto Portraits and deletes Journeys with its preset (the question answered Delete); each change
# is read from the tree's "presets: tree ... rows DEPTH:NAME:X:Y:W:H|..." trace. After a restart
# the tree's preload lists "Portraits" then "Weddings" below it ("presets: category DEPTH UUID
# NAME N"), Journeys and Sunny are gone from the store. The screens are kept as
# <build>/screenshots/presets_category_tree/{made,nested,restart}.png.
. "$(dirname "$0")/lib.sh"
menus_fresh presets_category_tree 1
QP=$(dirname "$VINTREL")/../tools/qvpresets/qvpresets
[ -x "$QP" ] || fail "no $QP (build qvpresets)"
uuid_of() { sed -n 's/.*"uuid":"\([^"]*\)".*/\1/p'; }
"$QP" category add "Portraits" >/dev/null || fail "qvpresets category add"
TRAVEL=$("$QP" category add "Travel" | uuid_of)
[ -n "$TRAVEL" ] || fail "qvpresets category add Travel"
printf '<?xml version="1.0"?><plist version="1.0"><dict/></plist>\n' >"$ZELK_HOME/sunny.xml"
"$QP" preset add --category "$TRAVEL" --name "Sunny" --data "$ZELK_HOME/sunny.xml" >/dev/null || fail "qvpresets preset"

# rows: the newest listing of the tree, "DEPTH NAME|..." in display order.
rows() {
  last_line "presets: tree " | sed 's/.* rows //' | tr '|' '\n' |
    sed 's/^\([0-9]*\):\(.*\):[0-9-]*:[0-9-]*:[0-9]*:[0-9]*$/\1 \2/' | tr '\n' '|' | sed 's/|$//'
}
# wait_rows EXPECTED: waits a minute for the tree to list EXPECTED.
wait_rows() {
  wr_deadline=$(($(now_ms) + 60000))
  until [ "$(rows)" = "$1" ]; do
    [ "$(now_ms)" -lt "$wr_deadline" ] || fail "the tree lists \"$(rows)\", not \"$1\""
    sleep 0.05
  done
}
# row_centre NAME: X Y on the screen at the middle of the row's text.
row_centre() {
  rc_line=$(last_line "presets: tree ")
  set -- $(echo "$rc_line" | sed 's/.*presets: tree \([0-9-]*\) \([0-9-]*\) .*/\1 \2/') \
    $(echo "$rc_line" | sed 's/.* rows //' | tr '|' '\n' | grep -F ":$1:" | head -n 1 | awk -F: '{ print $3, $4, $5, $6 }')
  [ $# -eq 6 ] || fail "no row $1 in the tree"
  X=$(($1 + $3 + 30))
  Y=$(($2 + $4 + $6 / 2))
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
xdotool mousemove --sync "$X" "$Y" mousedown 1 || fail "xdotool"
step=0
while [ $step -lt 12 ]; do
  step=$((step + 1))
  xdotool mousemove --sync "$X" $((Y + (TY - Y) * step / 12)) || fail "xdotool"
  sleep 0.05
done
xdotool mousemove --sync "$TX" "$TY" && sleep 0.3 && xdotool mouseup 1 || fail "xdotool"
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
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# The next start lists what the user left.
menus_start
wait_trace "presets: category model ready 2 categories 0 presets " 60
listed=$(grep -a "presets: category [0-9]" "$T/trace" | head -n 2 |
  sed 's/.*presets: category \([0-9]*\) [^ ]* \(.*\)/\1 \2/' | tr '\n' '|' | sed 's/|$//')
[ "$listed" = "0 Portraits 0|1 Weddings 0" ] || fail "the preset tree after the restart: $listed"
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
[ "$tree" = "0 Portraits 0|1 Weddings 0" ] || fail "the store's tree: $tree"
[ -z "$("$QP" preset list "$TRAVEL" 2>/dev/null)" ] || fail "Sunny is still stored"
