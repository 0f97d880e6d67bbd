#!/bin/sh
# Under an X server with a window manager: a light grey photo opened in the edit module; on the
# Effects tab Vignette added and its Brightness typed as -100 darkens the corners; its Type set to
# "Priority" (one "Type" step) keeps more of the light corners' brightness; Highlights, offered
# then, typed as 100 (one step) keeps them near their level while the centre stays; Ctrl+Z gives
# the Priority corners back; "Fit to Canvas" clicked is one step. The screens are kept as
# <build>/screenshots/edit_vignette_priority_{normal,priority,highlights,undone}.png.
. "$(dirname "$0")/lib.sh"
grey_in_edit 235
photo_rect
set -- $rect
X0=$1 Y0=$2 W=$3 H=$4
CORNER="$((X0 + 2)) $((Y0 + 2)) $((W / 30)) $((H / 30))"
CENTRE="$((X0 + W * 11 / 24)) $((Y0 + H * 11 / 24)) $((W / 12)) $((H / 12))"
MIDDLE0=$(grey edit_vignette_priority_start $CENTRE) || exit 1

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "vign" "Vignette"
typed_step brightnessSlider -100 "Brightness "
wait_grey edit_vignette_priority_normal $CORNER below $((MIDDLE0 - 30))
sleep 1
NORMAL=$(grey edit_vignette_priority_normal $CORNER) || exit 1
list_step typeComboBox "Pri" "Type Priority"
wait_grey edit_vignette_priority_priority $CORNER above $((NORMAL + 10))
sleep 1
PRIORITY=$(grey edit_vignette_priority_priority $CORNER) || exit 1
wait_trace "pane: edit highlightsSlider " 30
typed_step highlightsSlider 100 "Highlights "
wait_grey edit_vignette_priority_highlights $CORNER above $((PRIORITY + 10))
HIGHLIGHTS=$LEVEL_NOW
MIDDLE=$(grey edit_vignette_priority_highlights $CENTRE) || exit 1
echo "corner: normal $NORMAL, priority $PRIORITY, highlights $HIGHLIGHTS; centre $MIDDLE0 -> $MIDDLE" >&2
[ $((MIDDLE - MIDDLE0)) -lt 4 ] && [ $((MIDDLE0 - MIDDLE)) -lt 4 ] || fail "the centre moved: $MIDDLE0 -> $MIDDLE"
undo_to edit_vignette_priority_undone $CORNER below $((HIGHLIGHTS - 5)) "$PRIORITY"
# Fit to Canvas: with the photo the whole canvas its frame is the same; the click is one step.
steps=$(count_lines "edit: history ")
trace_mark
wait_trace "pane: widget cbFitToCanvas " 30
click_traced "pane: widget cbFitToCanvas"
wait_trace_after "$MARK" "edit: history Fit to Canvas" 30
sleep 0.5
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] || fail "Fit to Canvas made more than one step"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
