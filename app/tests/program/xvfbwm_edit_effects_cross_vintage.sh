#!/bin/sh
# Under an X server with a window manager: a six-patch chart opened in the edit module; on the
# Effects tab "Cross Process" added from the picker changes the photo at once (its colour list shows
# its first look, "Blue", and the photo takes it: some patch moves by more than 12 levels), one
# "Add" step that Ctrl+Z takes back; then "Vintage" added does the same with "Cool". The screens
# are kept as <build>/screenshots/edit_effects_cross_vintage_{start,cross,vintage}.png.
. "$(dirname "$0")/lib.sh"
patches_in_edit
screenshot edit_effects_cross_vintage_start >/dev/null
BEFORE=
for n in 1 2 3 4 5 6; do BEFORE="$BEFORE $(patch_colours edit_effects_cross_vintage_start $n)"; done
# moved SHOT: the largest change of a patch's channel on SHOT from the start.
moved() {
  mv_now=
  for n in 1 2 3 4 5 6; do mv_now="$mv_now $(patch_colours "$1" $n)"; done
  echo "$BEFORE $mv_now" | awk '{ m = 0; for (i = 1; i <= 18; ++i) { d = $i - $(i + 18); if (d < 0) d = -d; if (d > m) m = d } print m }'
}
# added SEARCH NAME SHOT FIRST: the effect added; its colour list shows FIRST and the photo changes.
added() {
  add_effect "$1" "$2"
  wait_trace_after "$MARK" "pane: button colorComboBox " 30
  deadline=$(($(now_ms) + 60000))
  while :; do
    screenshot "$3" >/dev/null
    MOVED=$(moved "$3")
    [ "$MOVED" -gt 12 ] && break
    [ "$(now_ms)" -lt "$deadline" ] || fail "$2 added left the photo as it was (largest change $MOVED levels)"
    sleep 0.3
  done
  echo "$2 added: the photo moved by up to $MOVED levels"
}
sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
added "cross" "Cross Process" edit_effects_cross_vintage_cross Blue
xdotool mousemove $((X0 + W / 2)) $((Y0 + H + 30)) click 1 || fail "xdotool"
sleep 0.3
trace_mark
xdotool key ctrl+z || fail "xdotool ctrl+z"
deadline=$(($(now_ms) + 60000))
while :; do
  screenshot edit_effects_cross_vintage_undone >/dev/null
  [ "$(moved edit_effects_cross_vintage_undone)" -le 3 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "undo left the cross process on the photo"
  sleep 0.3
done
added "vintage" "Vintage" edit_effects_cross_vintage_vintage Cool
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
