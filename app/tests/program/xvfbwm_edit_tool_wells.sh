#!/bin/sh
# Under an X server with a window manager: a raw opened in the edit module shows the full
# edition's tool well, top to bottom Crop, Transform, Text, Super, Local, Faces, Mask, Refine,
# Retouch, Liquify and pan and zoom ("edit: tool well CODE X Y W H enabled|disabled"), every one
# of them enabled; a nested group's button picks its tool and shows the group's row of tool buttons
# under the well (the retouch group's four enabled: "tools: row shown NAME CODE:enabled|disabled
# ..."), a tool of the row makes that tool current, and a click on pan and zoom makes tool 9
# current ("edit: tool current 9") and takes the row away. The screens are kept as
# <build>/screenshots/edit_tool_wells{,_clone,_view}.png.
. "$(dirname "$0")/lib.sh"
chart_in_edit 1500x1000
wait_trace "edit: tool well PTpz " 60
wells=$(grep -a "edit: tool well " "$T/trace")
order=$(echo "$wells" | awk '{ printf "%s%s", sep, $5; sep = " " }')
[ "$order" = "P2cr P2tr PTte P2ss Local P2pb Mask Refine Retouch Liquify PTpz" ] || fail "the well's order: $order"
echo "$wells" | awk '{ if ($7 <= last) exit 1; last = $7 }' || fail "the buttons are not top to bottom: $wells"
for code in P2cr P2tr PTte P2ss Local P2pb Mask Refine Retouch Liquify PTpz; do
  echo "$wells" | grep -q "edit: tool well $code .* enabled$" || fail "$code is not enabled"
done
sleep 0.3
screenshot edit_tool_wells >/dev/null
# place CODE: X Y, the middle of the traced button CODE.
place() {
  set -- $(echo "$wells" | grep "edit: tool well $1 ")
  X=$(($6 + $8 / 2))
  Y=$(($7 + $9 / 2))
}
row_pick Retouch P2cs 25
wait_trace "tools: row shown Retouch P2he:enabled P2pe:enabled P2bl:enabled P2cs:enabled" 30
sleep 0.5
screenshot edit_tool_wells_clone >/dev/null
place PTpz
trace_mark
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool click on pan and zoom"
wait_trace_after "$MARK" "edit: tool current 9" 30
sleep 0.5
screenshot edit_tool_wells_view >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
