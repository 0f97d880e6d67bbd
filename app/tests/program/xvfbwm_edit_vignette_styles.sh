#!/bin/sh
# Under an X server with a window manager: a grey photo opened in the edit module, Vignette added
# on the Effects tab; its pane's style row holds the program's vignette styles. A click on "Strong"
# darkens the corners more than the added vignette, a click on "Subtle" less, and Ctrl+Z brings
# "Strong" back; "More" opens the styles menu. The screens are kept as
# <build>/screenshots/edit_vignette_{strong,subtle,undo,menu}.png.
. "$(dirname "$0")/lib.sh"
grey_in_edit 150
photo_rect
set -- $rect
CORNER="$1 $2 $(($3 / 12)) $(($4 / 12))"
BEFORE=$(grey edit_vignette_start $CORNER) || exit 1

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
wait_trace "edit: filters button " 30
click_traced "edit: filters button"
wait_trace "edit: picker search " 30
sleep 0.4
click_traced "edit: picker search"
xdotool type --delay 40 "vign" || fail "xdotool type"
wait_trace "edit: picker listed 1 Vignette" 30
xdotool key Return || fail "xdotool key"
wait_trace "edit: picker closed" 30
wait_corner edit_vignette_added below $((BEFORE - 15))
ADDED=$CORNER_LEVEL

# The program's styles on the pane's buttons.
wait_trace "pane: style button Strong " 30
wait_trace "pane: style button Subtle " 30
sleep 0.3
click_traced "pane: style button Strong"
wait_corner edit_vignette_strong below $((ADDED - 8))
STRONG=$CORNER_LEVEL
click_traced "pane: style button Subtle"
wait_corner edit_vignette_subtle above $((ADDED + 4))
# One undo: Strong again.
xdotool key ctrl+z || fail "xdotool key"
wait_corner edit_vignette_undo below $((STRONG + 4))
# "More" opens the styles menu: the program's styles, then the three commands.
SHOWN=$(windows_shown)
click_traced "pane: style button More"
wait_windows_more "$SHOWN" 30
sleep 0.3
screenshot edit_vignette_menu >/dev/null
xdotool key Escape || fail "xdotool key"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
