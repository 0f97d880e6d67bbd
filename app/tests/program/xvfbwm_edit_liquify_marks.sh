#!/bin/sh
# Under an X server with a window manager: the white photo with a black line at x = 600 opened for
# editing and pushed at row 400 by one Liquify Push stroke from (600, 400). The pointer over the
# stroke's mark shows the stroke's outline (the border of the area its brush swept, 125 photo
# pixels about its path) and lights its mark; off the mark the outline goes. The bar's list set to
# "Selected Stroke" hides the marks of strokes neither picked nor under the pointer (the choice is
# kept in the settings); the pointer over the mark's place shows it again. The marks' key (Shift+O)
# turns them to all strokes' (the mark shown off the pointer) and, pressed again, back to the
# picked one's only. Screens:
# <build>/screenshots/edit_liquify_marks_{off,hovered,hidden,shown,key_all,key_selected}.png.
. "$(dirname "$0")/lib.sh"
line_photo_fresh
liquify_pick 1
trace_mark
liquify_stroke 600 400 660 400
wait_trace_after "$MARK" "edit: history Liquify Push Stroke" 30
# The red of a small box: the cyan outline and the grey mark hold less of it than the white photo.
red() { box_colour "$1" $2 $3 6 6 | awk '{ print int($1) }'; }
MARK_BOX="$(($(sx 600) - 3)) $(($(sy 400) - 3))"
EDGE_BOX="$(($(sx 630) - 3)) $(($(sy 275) - 3))"

# The pointer on the photo away from the mark: the mark shows, no outline.
trace_mark
xdotool mousemove --sync "$(sx 300)" "$(sy 650)" || fail "xdotool"
sleep 0.5
shot=$(screenshot edit_liquify_marks_off) || exit 1
M0=$(red "$shot" $MARK_BOX) E0=$(red "$shot" $EDGE_BOX)
[ "$M0" -lt 200 ] || fail "the stroke's mark does not show ($M0)"
[ "$E0" -gt 240 ] || fail "an outline shows with the pointer off the mark ($E0)"

# Over the mark: its outline at the brush's reach above the path.
xdotool mousemove --sync "$(sx 600)" "$(sy 400)" || fail "xdotool"
wait_trace_after "$MARK" "edit: liquify stroke hovered 0" 30
sleep 0.5
shot=$(screenshot edit_liquify_marks_hovered) || exit 1
E1=$(red "$shot" $EDGE_BOX)
[ "$E1" -lt $((E0 - 20)) ] || fail "no outline over the hovered stroke ($E0 -> $E1)"

# "Selected Stroke": off the mark, with none picked, the mark is hidden; over its place it shows.
trace_mark
click_traced "edit: liquify bar liquifyOverlay"
sleep 0.5
xdotool key Down Return || fail "xdotool"
wait_trace_after "$MARK" "edit: liquify marks selected only 1" 30
xdotool mousemove --sync "$(sx 300)" "$(sy 650)" || fail "xdotool"
wait_trace_after "$MARK" "edit: liquify stroke hovered -1" 30
sleep 0.5
shot=$(screenshot edit_liquify_marks_hidden) || exit 1
M1=$(red "$shot" $MARK_BOX)
[ "$M1" -gt 240 ] || fail "the mark shows with only the selected stroke's marks on ($M1)"
trace_mark
xdotool mousemove --sync "$(sx 600)" "$(sy 400)" || fail "xdotool"
wait_trace_after "$MARK" "edit: liquify stroke hovered 0" 30
sleep 0.5
shot=$(screenshot edit_liquify_marks_shown) || exit 1
M2=$(red "$shot" $MARK_BOX)
[ "$M2" -lt 200 ] || fail "the mark under the pointer is hidden ($M2)"

# Shift+O: all strokes' marks, off the pointer too; again: the picked one's only.
trace_mark
xdotool mousemove --sync "$(sx 300)" "$(sy 650)" || fail "xdotool"
wait_trace_after "$MARK" "edit: liquify stroke hovered -1" 30
xdotool key shift+o || fail "xdotool"
wait_trace_after "$MARK" "edit: liquify marks selected only 0" 30
sleep 0.5
shot=$(screenshot edit_liquify_marks_key_all) || exit 1
M3=$(red "$shot" $MARK_BOX)
[ "$M3" -lt 200 ] || fail "Shift+O did not show all strokes' marks ($M3)"
trace_mark
xdotool key shift+o || fail "xdotool"
wait_trace_after "$MARK" "edit: liquify marks selected only 1" 30
sleep 0.5
shot=$(screenshot edit_liquify_marks_key_selected) || exit 1
M4=$(red "$shot" $MARK_BOX)
[ "$M4" -gt 240 ] || fail "Shift+O again did not hide the mark off the pointer ($M4)"
echo "mark $M0 -> hidden $M1 -> under the pointer $M2 -> Shift+O $M3 -> again $M4; outline edge $E0 -> hovered $E1"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
grep -rqs "^LiquifyOverlayShowSelectedOnly=true$" "$ZELK_HOME" || fail "the choice is not kept: $(grep -rs LiquifyOverlayShowSelectedOnly "$ZELK_HOME")"
