#!/bin/sh
# Under an X server with a window manager: a cross-shaped brush tip in the user's extras
# ("Brushes/Shapes/cross.png"); a mid-grey photo opened for editing, a local adjustment with Exposure
# 1 and the Masking Brush at size 200; the bar's Tip menu lists the tip, and picked, one click on the
# photo brightens the cross's arm but not the corner between two arms (one "Mask Brush" step);
# after Ctrl+Z the Circle picked again paints that corner too, and nothing beyond it. The bar's
# Styles menu saves the brush as the style "Wide" (typed in its dialog); a changed size marks it
# "Wide*", and "Wide" picked from the menu gives the size back. Screens: <build>/screenshots/edit_tips_{cross,round,styles}.png.
. "$(dirname "$0")/lib.sh"
# A white cross on black in the user's extras, its arms a third of the tip wide.
cross_tip() {
  TIPS="$ZELK_HOME/.local/share/Zelk/Extras 2023/Brushes/Shapes"
  mkdir -p "$TIPS" || fail "no extras folder"
  /usr/bin/convert -size 120x120 xc:black -fill white -draw "rectangle 40,0 79,119" -draw "rectangle 0,40 119,79" \
    "$TIPS/cross.png" || fail "no convert"
}
BEFORE_START=cross_tip grey_in_edit 110
win=$EDIT_WINDOW
photo_rect
set -- $rect
X0=$1 Y0=$2 W=$3 H=$4
OUTSIDE="$((X0 - 150)) $((Y0 + 20))"
CX=$((X0 + W / 2))
CY=$((Y0 + H / 2))
# The brush's radius, 100 photo px, on the screen (the photo is 600 px wide).
R=$((100 * W / 600))
ARM="$((CX + R * 3 / 4 - 3)) $((CY - 3)) 6 6"
DIAGONAL="$((CX + R * 6 / 10 - 3)) $((CY + R * 6 / 10 - 3)) 6 6"
CORNER=$ARM
BEFORE=$(grey edit_tips_start $CORNER) || exit 1
sleep 0.5
local_adjustment_bright edit_tips_bright

pick_mask_brush
wait_trace "tools: bar PTm2 shown" 30
wait_trace "edit: brush bar maskBrushPaintIn " 30
click_traced "edit: brush bar maskBrushPaintIn"
sleep 0.3
brush_bar_value maskBrushSize 200

# The Tip menu: the picker with the circle first; a click on it, then two rows down (the category,
# then its tip) picks the cross.
# open_tips: the Tip menu opened.
open_tips() {
  wait_trace "edit: brush bar maskBrushTip " 30
  windows_before=$(windows_shown)
  click_traced "edit: brush bar maskBrushTip"
  wait_windows_more "$windows_before" 30
  sleep 0.5
}
open_tips
wait_trace "edit: brush bar tip picker " 30
sleep 0.5
line=$(grep -a "edit: brush bar tip picker [0-9-]* [0-9-]* [0-9]* [0-9]*\$" "$T/trace" | tail -n 1)
set -- ${line#*"tip picker" }
xdotool mousemove --sync $(($1 + 40)) $(($2 + 20)) click 1 || fail "xdotool"
sleep 0.3
screenshot edit_tips_picker >/dev/null || exit 1
trace_mark
xdotool key Down Down || fail "xdotool"
wait_trace_after "$MARK" 'edit: brush tip "Shapes" "cross.png"' 30
xdotool key Escape 2>/dev/null
sleep 0.3

# One click in the middle: the cross's arm brightens, the corner between two arms does not.
trace_mark
xdotool mousemove --sync "$CX" "$CY" click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: history Mask Brush" 30
wait_corner edit_tips_cross above $((BEFORE + 15))
DIAG=$(box_colour "$SCREENSHOTS/edit_tips_cross.png" $DIAGONAL | awk '{ print int(($1 + $2 + $3) / 3) }')
echo "cross tip: arm $CORNER_LEVEL, between the arms $DIAG, before $BEFORE" >&2
[ "$DIAG" -lt $((BEFORE + 6)) ] || fail "the cross tip painted between its arms ($DIAG over $BEFORE)"

# Ctrl+Z (the mask unpainted again: the adjustment over the whole photo), the circle picked again:
# the same click paints the corner too, and nothing beyond the circle.
xdotool key ctrl+z || fail "xdotool"
CORNER=$DIAGONAL
wait_corner edit_tips_cross_undone above $((BEFORE + 15))
open_tips
trace_mark
xdotool key Up Up || fail "xdotool"
wait_trace_after "$MARK" 'edit: brush tip "" ""' 30
xdotool key Escape 2>/dev/null
sleep 0.3
trace_mark
xdotool mousemove --sync "$CX" "$CY" click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: history Mask Brush" 30
CORNER="$((CX + R * 3 / 2)) $((CY - 3)) 6 6"
wait_corner edit_tips_round below $((BEFORE + 6))
DIAG=$(box_colour "$SCREENSHOTS/edit_tips_round.png" $DIAGONAL | awk '{ print int(($1 + $2 + $3) / 3) }')
echo "circle: between the arms $DIAG, beyond the circle $CORNER_LEVEL, before $BEFORE" >&2
[ "$DIAG" -ge $((BEFORE + 15)) ] || fail "the circle did not paint where the cross left off ($DIAG over $BEFORE)"


# Styles: Save New Style... names the brush "Wide"; a new size marks it; picked, it is back.
windows_before=$(windows_shown)
click_traced "edit: brush bar maskBrushStyles"
wait_windows_more "$windows_before" 30
sleep 0.3
xdotool key Down Return || fail "xdotool"
wait_windows_more "$windows_before" 30
sleep 0.5
xdotool type --delay 40 "Wide" || fail "xdotool type"
xdotool key Return || fail "xdotool"
wait_trace 'edit: brush style text "Wide"' 30
brush_bar_value maskBrushSize 60
wait_trace 'edit: brush style text "Wide*"' 30
grep -aq "edit: brush bar maskBrushSizeEdit" "$T/trace" || fail "no size field"
windows_before=$(windows_shown)
click_traced "edit: brush bar maskBrushStyles"
wait_windows_more "$windows_before" 30
sleep 0.3
screenshot edit_tips_styles_menu >/dev/null || exit 1
trace_mark
xdotool key Down Return || fail "xdotool"
wait_trace_after "$MARK" 'edit: brush style loaded "Wide"' 30
wait_trace_after "$MARK" 'edit: brush style text "Wide"' 30
sleep 0.5
screenshot edit_tips_styles >/dev/null || exit 1
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
