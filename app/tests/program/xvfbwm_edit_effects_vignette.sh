#!/bin/sh
# Under an X server with a window manager: a grey photo opened in the edit module; on the Effects
# tab the Filters browser shows a cell per effect filter made from the photo (Vignette's with dark
# corners); with the preview switched on, a click on the Vignette cell shows its style preview.
# Vignette added from the picker darkens the photo's corners on the screen, and its Brightness typed
# as -100 darkens them further; the browser then shows Vignette's category, and its All Filters
# button every filter again. The screens are kept as
# <build>/screenshots/edit_effects_{grid,preview,added,amount}.png.
. "$(dirname "$0")/lib.sh"
grey_in_edit 150
photo_rect
set -- $rect
CORNER="$1 $2 $(($3 / 12)) $(($4 / 12))"
CENTRE="$(($1 + $3 * 11 / 24)) $(($2 + $4 * 11 / 24)) $(($3 / 12)) $(($4 / 12))"
BEFORE=$(grey edit_effects_start $CORNER) || exit 1
MIDDLE=$(grey edit_effects_start $CENTRE) || exit 1
[ $((MIDDLE - BEFORE)) -lt 4 ] && [ $((BEFORE - MIDDLE)) -lt 4 ] || fail "the grey photo is not even: $BEFORE $MIDDLE"

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
wait_trace "window: left tab Filters " 30
click_traced "window: left tab Filters"
# Every cell pictured from the photo, the Vignette's among them.
wait_trace "edit: style cell vignette pictured " 60
wait_trace "edit: style cell glow pictured " 30
sleep 0.5
screenshot edit_effects_grid >/dev/null
# The preview switched on, then a click on the Vignette cell shows its preview.
click_traced "window: left tab preview_toggle"
sleep 0.3
click_traced "edit: style cell vignette pictured"
wait_trace "edit: style preview vignette pictures 1 shown " 30
sleep 0.5
screenshot edit_effects_preview >/dev/null

# Vignette from the picker: one step, the corners darker on the screen.
wait_trace "edit: filters button " 30
click_traced "edit: filters button"
wait_trace "edit: picker search " 30
sleep 0.4
click_traced "edit: picker search"
xdotool type --delay 40 "vign" || fail "xdotool type"
wait_trace "edit: picker listed 1 Vignette" 30
xdotool key Return || fail "xdotool key"
wait_trace "edit: history Add Vignette" 30
wait_trace "edit: picker closed" 30
wait_trace "edit: filters browser shows vignette cells 1" 30
wait_corner edit_effects_added below $((BEFORE - 15))
ADDED=$CORNER_LEVEL
MIDDLE=$(grey edit_effects_added $CENTRE) || exit 1
[ $((MIDDLE - BEFORE)) -lt 4 ] && [ $((BEFORE - MIDDLE)) -lt 4 ] || fail "the vignette changed the centre: $BEFORE -> $MIDDLE"

# The Brightness typed as -100: the corners darker still.
wait_trace "pane: edit brightnessSlider " 30
click_traced "pane: edit brightnessSlider"
xdotool key ctrl+a || fail "xdotool key"
xdotool type --delay 40 -- "-100" || fail "xdotool type"
xdotool key Return || fail "xdotool key"
wait_corner edit_effects_amount below $((ADDED - 10))
wait_trace "edit: all filters button " 30
trace_mark
click_traced "edit: all filters button"
wait_trace_after "$MARK" "edit: filters browser shows all cells " 30
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
