#!/bin/sh
# Under an X server with a window manager: a grey photo opened in the edit module; on the Effects
# tab Vignette added (darkening, type Normal): its Highlights field is off, a value typed there
# makes no step; the type set to "Priority" (one step) turns it on, and 50 typed makes one
# "Highlights" step. The screens are kept as <build>/screenshots/edit_vignette_highlights_{normal,priority}.png.
. "$(dirname "$0")/lib.sh"
grey_in_edit 150
sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "vignette" "Vignette"
wait_trace_after "$MARK" "pane: edit highlightsSlider " 30
sleep 0.5
PLACE=$(highest_traced "pane: edit highlightsSlider")
steps=$(count_lines "edit: history ")
type_value highlightsSlider 50 "$PLACE"
sleep 1
screenshot edit_vignette_highlights_normal >/dev/null
[ "$(count_lines "edit: history ")" -eq "$steps" ] || fail "a Normal vignette's Highlights took a value"
list_step typeComboBox "Priority" "" "$(highest_traced "pane: button typeComboBox")"
typed_step highlightsSlider 50 "Highlights" "$PLACE"
sleep 0.5
screenshot edit_vignette_highlights_priority >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
