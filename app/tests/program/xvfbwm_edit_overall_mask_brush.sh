#!/bin/sh
# Under an X server with a window manager: a grey photo opened in the edit module; on the Effects
# tab a Vignette added from the picker darkens every corner; the overall settings pane's Mask toggle
# makes the overall settings the target, and the Mask group's Masking Brush painting in along the
# top edge limits every effect, the vignette among them, to that edge (one "Mask Brush" step: the
# bottom corners grey again, the top-left still dark); Ctrl+Z brings the dark bottom corners back
# and Ctrl+Shift+Z takes them away again; the overall pane's View shows its mask as grey and hides
# it; the program closed and started again on the photo keeps the painted mask. The screens are
# kept as <build>/screenshots/edit_overall_mask_{added,painted,undone,redone,view,hidden,reopened}.png.
. "$(dirname "$0")/lib.sh"
grey_in_edit 150
win=$EDIT_WINDOW
photo_rect
set -- $rect
X0=$1 Y0=$2 W=$3 H=$4
OUTSIDE="$((X0 - 60)) $((Y0 + 20))"
TOP_LEFT="$X0 $Y0 $((W / 12)) $((H / 12))"
BOTTOM_LEFT="$X0 $((Y0 + H - H / 12)) $((W / 12)) $((H / 12))"
CORNER=$BOTTOM_LEFT
BEFORE=$(grey edit_overall_mask_start $CORNER) || exit 1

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
wait_trace "edit: history Add Vignette" 30
wait_trace "edit: picker closed" 30
wait_corner edit_overall_mask_added below $((BEFORE - 15))
DARK=$CORNER_LEVEL

# The overall settings pane's masking options: the overall settings are the module's target.
wait_trace "edit: overall mask button" 30
click_traced "edit: overall mask button"
wait_trace "pane: button maskingOptionsViewButton" 30
xdotool windowactivate --sync "$win" 2>/dev/null
xdotool mousemove $OUTSIDE click 1 || fail "xdotool"
sleep 0.3

# The Mask group's list, its first entry (the Masking Brush) picked, painting in.
wait_trace "edit: tool well Mask " 60
set -- $(grep -a "edit: tool well Mask " "$T/trace" | tail -n 1 | sed 's/.*edit: tool well Mask //')
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
wait_trace "tools: list shown Mask PTm2:enabled" 30
sleep 0.3
trace_mark
xdotool key Down Return || fail "xdotool"
wait_trace_after "$MARK" "edit: tool current 3" 30
wait_trace "edit: brush bar maskBrushPaintIn " 30
click_traced "edit: brush bar maskBrushPaintIn"
sleep 0.3

# A left drag along the top edge, from the left to the middle, in steps.
Y=$((Y0 + H / 24))
A=$((X0 + 2))
B=$((X0 + W / 2))
xdotool mousemove --sync "$A" "$Y" mousedown 1 || fail "xdotool"
x=$A
while [ "$x" -lt "$B" ]; do
  x=$((x + 12))
  xdotool mousemove --sync "$x" "$Y" || fail "xdotool"
done
xdotool mouseup 1 || fail "xdotool"
wait_trace "edit: mask stroke in " 30
wait_trace "edit: history Mask Brush" 30
wait_corner edit_overall_mask_painted above $((BEFORE - 4))
TOP=$(grey edit_overall_mask_painted $TOP_LEFT) || exit 1
[ "$TOP" -lt $((BEFORE - 10)) ] || fail "where painted the effects are gone ($TOP, not below $BEFORE)"

# Undo and redo of the stroke.
xdotool key ctrl+z || fail "xdotool"
wait_corner edit_overall_mask_undone below $((DARK + 4))
xdotool key ctrl+shift+z || fail "xdotool"
wait_corner edit_overall_mask_redone above $((BEFORE - 4))

# View: the mask as grey (the unpainted bottom black), then hidden again.
click_traced "pane: button maskingOptionsViewButton"
wait_trace "edit: mask view cmSG" 30
wait_corner edit_overall_mask_view below 30
trace_mark
click_traced "pane: button maskingOptionsViewButton"
wait_trace_after "$MARK" "edit: mask view cmSN" 30
wait_corner edit_overall_mask_hidden above $((BEFORE - 4))

# Closed and started again: the painted mask comes back with the overall settings.
xdotool windowactivate --sync "$win" 2>/dev/null
xdotool key alt+F4 || fail "xdotool"
wait_exit 120
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS after the close"
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "view: painted generation" 60
wait_corner edit_overall_mask_reopened above $((BEFORE - 4))
TOP=$(grey edit_overall_mask_reopened $TOP_LEFT) || exit 1
[ "$TOP" -lt $((BEFORE - 10)) ] || fail "reopened, the painted vignette is gone ($TOP, not below $BEFORE)"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
