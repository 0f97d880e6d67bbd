#!/bin/sh
# Under an X server with a window manager: a photo of a red disc on a blue ground opened for
# editing, Super Select from the tool well (the arrow over the photo, the Effects persona shown) and
# the ground picked. The bar's filter button opens
# its menu (the local adjustment, then the effects it can mask); resting on Vignette's style
# "Strong" shows it on the ground (the corner darkens, the disc stays) with no step, and closing
# the menu gives the photo back. Chosen, "Strong" names Vignette on the button; Add puts it on the
# ground as one "Vignette - Strong" step, undone by Ctrl+Z. With the ground picked again, a right
# click on the photo opens the same menu there; "Strong" chosen in it is added as the menu closes,
# one step. The mode key ("/") then paints out. The screens are kept as
# <build>/screenshots/edit_superselect_menu_{picked,modal,open,preview,closed,chosen,added,undone,context,context_added}.png.
. "$(dirname "$0")/lib.sh"
disc_in_edit
CORNER="$(sx 20) $(sy 20) 8 8"
DISC="$(sx 290) $(sy 190) 20 20"
BEFORE=$(grey edit_superselect_menu_start $CORNER) || exit 1
DISC_BEFORE=$(grey edit_superselect_menu_start $DISC) || exit 1
steps() { grep -ac "edit: history " "$T/trace"; }
# item TEXT: the place of the newest traced menu entry TEXT after the mark (x y w h).
item() {
  it_line=$(tail -n +$((MARK + 1)) "$T/trace" | grep -a "styles: item [0-9-]* [0-9-]* [0-9]* [0-9]* enabled $1\$" | tail -n 1)
  [ -n "$it_line" ] || fail "no enabled entry $1 in the menu"
  echo "${it_line#*"styles: item "}" | awk '{ print $1 + int($3 / 2), $2 + int($4 / 2) }'
}
# ground_picked: Super Select started afresh and the ground picked.
ground_picked() {
  trace_mark
  xdotool mousemove --sync "$(sx 60)" "$(sy 60)" click 1 || fail "xdotool"
  wait_trace_after "$MARK" "tools: super select added segment" 30
}
# strong_rested: the menu traced after the mark open; the pointer to Vignette, then onto the
# submenu's "Strong", where it rests until the preview shows.
strong_rested() {
  wait_trace_after "$MARK" "styles: menu superselect " 30
  wait_trace_after "$MARK" "styles: item " 30
  sleep 0.3
  xdotool mousemove --sync $(item Vignette) || fail "xdotool"
  wait_trace_after "$MARK" "styles: menu vignette " 30
  wait_trace_after "$MARK" "enabled Strong" 30
  sleep 0.3
  at=$(item Strong)
  set -- $at
  # Along the entry's row into the submenu, as a hand would.
  xdotool mousemove --sync $(($1 - 20)) "$2" mousemove --sync "$1" "$2" || fail "xdotool"
}

super_select_started
# Picked, the tool shows the arrow over the photo (the pan and zoom tool's picture before) and
# the Effects persona, whose filters it adds.
wait_trace_after "$MARK" "tools: cursor arrow" 30
wait_trace_after "$MARK" "edit: tab selected Effects " 30
wait_trace "edit: super select bar superSelectFilter " 30
sleep 0.5
screenshot edit_superselect_menu_picked >/dev/null
ground_picked
start_steps=$(steps)
# While parts are picked the module is modal (its menus and export off); Ctrl+Z still takes back
# the tool's own step, not the document's.
wait_trace_after "$MARK" "edit: modal 5" 30
sleep 0.5
screenshot edit_superselect_menu_modal >/dev/null
trace_mark
xdotool mousemove --sync $((X0 + W / 2)) $((Y0 + H + 40)) key ctrl+z || fail "xdotool"
wait_trace_after "$MARK" "tools: super select picked 0" 30
[ "$(steps)" -eq "$start_steps" ] || fail "Ctrl+Z in the selection changed the document's history"
ground_picked

# The menu; resting on "Strong" previews it on the ground: the corner darkens, the disc stays.
sleep 0.5
trace_mark
click_traced "edit: super select bar superSelectFilter"
strong_rested
screenshot edit_superselect_menu_open >/dev/null
wait_trace_after "$MARK" "edit: super select preview Vignette Strong" 30
wait_corner edit_superselect_menu_preview below $((BEFORE - 10))
disc=$(grey edit_superselect_menu_preview $DISC) || exit 1
echo "corner $BEFORE, previewed $CORNER_LEVEL; disc $DISC_BEFORE, previewed $disc"
[ $((disc - DISC_BEFORE)) -lt 5 ] && [ $((DISC_BEFORE - disc)) -lt 5 ] || fail "the preview reached the disc ($disc, not $DISC_BEFORE)"
[ "$(steps)" -eq "$start_steps" ] || fail "the preview left a step"

# Closed without a choice: the photo as it was, no step.
trace_mark
xdotool key Escape Escape || fail "xdotool"
wait_trace_after "$MARK" "edit: super select preview ended" 30
wait_corner edit_superselect_menu_closed above $((BEFORE - 3))
[ "$(steps)" -eq "$start_steps" ] || fail "closing the menu left a step"

# Chosen: the button names the filter; Add puts it on the ground as one step; Ctrl+Z takes it off.
trace_mark
click_traced "edit: super select bar superSelectFilter"
strong_rested
xdotool click 1 || fail "xdotool"
wait_trace_after "$MARK" "tools: super select chose vignette " 30
sleep 0.5
screenshot edit_superselect_menu_chosen >/dev/null
[ "$(steps)" -eq "$start_steps" ] || fail "the choice left a step"
wait_trace_after "$MARK" "edit: super select bar superSelectAdd " 30
sleep 0.5
trace_mark
click_traced "edit: super select bar superSelectAdd"
wait_trace_after "$MARK" "tools: super select added 1 parts 0" 30
wait_trace_after "$MARK" "edit: history Vignette - Strong" 30
wait_trace_after "$MARK" "edit: modal 0" 30
[ "$(steps)" -eq $((start_steps + 1)) ] || fail "Add left more or less than one step"
wait_corner edit_superselect_menu_added below $((BEFORE - 10))
disc=$(grey edit_superselect_menu_added $DISC) || exit 1
[ $((disc - DISC_BEFORE)) -lt 5 ] && [ $((DISC_BEFORE - disc)) -lt 5 ] || fail "the vignette reached the disc ($disc, not $DISC_BEFORE)"
trace_mark
xdotool mousemove --sync $((X0 + W / 2)) $((Y0 + H + 40)) key ctrl+z || fail "xdotool"
wait_trace_after "$MARK" "edit: undo" 30
wait_corner edit_superselect_menu_undone above $((BEFORE - 3))

# The context menu: the same entries at the pointer; "Strong" chosen there is added as it closes.
ground_picked
steps_now=$(steps)
trace_mark
xdotool mousemove --sync "$(sx 80)" "$(sy 80)" click 3 || fail "xdotool"
wait_trace_after "$MARK" "tools: super select context menu" 30
strong_rested
screenshot edit_superselect_menu_context >/dev/null
xdotool click 1 || fail "xdotool"
wait_trace_after "$MARK" "tools: super select added 1 parts 0" 30
wait_trace_after "$MARK" "edit: history Vignette - Strong" 30
[ "$(steps)" -eq $((steps_now + 1)) ] || fail "the context menu's choice left more or less than one step"
wait_corner edit_superselect_menu_context_added below $((BEFORE - 10))
trace_mark
xdotool key slash || fail "xdotool"
wait_trace_after "$MARK" "tools: super select mode paint out" 30
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
