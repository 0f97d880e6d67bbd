#!/bin/sh
# Under an X server with a window manager: a raw opened in the edit module, Vignette and then
# Sharpening added to the effects through the add-filter picker; the upper pane's header dragged
# below the lower pane moves its filter as one "Move Filter" step and the column shows the two the
# other way round; Ctrl+Z puts them back. The screens are kept as
# <build>/screenshots/edit_effects_order_{added,moved,undone}.png.
. "$(dirname "$0")/lib.sh"
chart_in_edit 1500x1000
wait_trace "edit: tab Effects " 60
sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
# add_filter TEXT NAME CLASS: the picker opened, TEXT typed, the one filter NAME added.
add_filter() {
  wait_trace "edit: filters button " 30
  shown=$(count_lines "edit: picker shown ")
  click_traced "edit: filters button"
  wait_more "$shown" "edit: picker shown " 30
  wait_trace "edit: picker search " 30
  sleep 0.4
  click_traced "edit: picker search"
  xdotool type --delay 40 "$1" || fail "xdotool type"
  wait_trace "edit: picker listed 1 $2" 30
  sleep 0.3
  xdotool key Return || fail "xdotool key"
  wait_trace "edit: history Add $2" 30
  wait_trace "pane: expand $3 " 30
}
add_filter vign Vignette vignette
wait_trace "edit: picker closed" 30
add_filter sharp Sharpening sharpening
# expand_y CLASS: the newest traced top of the pane's expand button; expand_at CLASS: its place.
expand_at() { last_line "pane: expand $1 " | sed "s/.*pane: expand $1 //"; }
expand_y() { set -- $(expand_at "$1"); echo "$2"; }
# order: the two panes top first, by their expand buttons.
order() { if [ "$(expand_y vignette)" -lt "$(expand_y sharpening)" ]; then echo vignette sharpening; else echo sharpening vignette; fi; }
until_order() {
  uo_deadline=$(($(now_ms) + 30000))
  until [ "$(order)" = "$1" ]; do
    [ "$(now_ms)" -lt "$uo_deadline" ] || fail "the column shows $(order), not $1"
    sleep 0.1
  done
}
sleep 0.8
set -- $(order)
UPPER=$1
LOWER=$2
screenshot edit_effects_order_added >/dev/null

# The upper pane's header (beside its expand button) dragged below the lower pane.
set -- $(expand_at "$UPPER")
HX=$(($1 - 2))
HY=$(($2 + $4 / 2))
DOWN=$(($(expand_y "$LOWER") + 300))
xdotool mousemove "$HX" "$HY" mousedown 1 || fail "xdotool"
for y in $((HY + 10)) $((HY + 40)) $((HY + 120)) "$DOWN"; do
  xdotool mousemove "$HX" "$y" || fail "xdotool"
  sleep 0.05
done
xdotool mouseup 1 || fail "xdotool"
wait_trace "edit: history Move Filter" 30
until_order "$LOWER $UPPER"
screenshot edit_effects_order_moved >/dev/null

xdotool key ctrl+z || fail "xdotool"
until_order "$UPPER $LOWER"
screenshot edit_effects_order_undone >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
