#!/bin/sh
# Under an X server with a window manager: a raw opened in the edit module; a click on the Effects
# tab, then on the overall-settings pane's Filters button opens the add-filter picker; typing
# "vign" narrows its list to Vignette once typing settles, Enter adds it as one "Add Vignette"
# step and its pane appears in the effects column. The screens are kept as
# <build>/screenshots/edit_add_filter_{picker,added}.png.
. "$(dirname "$0")/lib.sh"
chart_in_edit 1500x1000
wait_trace "edit: tab Effects " 60
sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
wait_trace "edit: filters button " 30
sleep 0.3
click_traced "edit: filters button"
wait_trace "edit: picker shown " 30
wait_trace "edit: picker search " 30
sleep 0.4
click_traced "edit: picker search"
xdotool type --delay 40 "vign" || fail "xdotool type"
wait_trace "edit: picker listed 1 Vignette" 30
# One search for the burst of keys: the list was narrowed once.
[ "$(grep -ac 'edit: picker listed' "$T/trace")" -eq 1 ] || fail "more than one search for one burst of typing"
sleep 0.3
screenshot edit_add_filter_picker >/dev/null
xdotool key Return || fail "xdotool key"
wait_trace "edit: picker added vignette" 30
wait_trace "edit: history Add Vignette" 30
wait_trace "edit: picker closed" 30
sleep 0.8
screenshot edit_add_filter_added >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
