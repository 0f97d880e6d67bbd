#!/bin/sh
# Under an X server with a window manager: a six-patch chart opened in the edit module; on the
# Effects tab "Antique" added from the picker takes most of the colour away at once (the blue
# patch's chroma falls by more than half); its colour list set to "Stockholm" (blue shadows) turns
# the dark blue patch bluer than "Athens" left it, one "edit: history" step, which Ctrl+Z takes back.
# The screens are kept as <build>/screenshots/edit_effects_antique_{start,added,stockholm,undo}.png.
. "$(dirname "$0")/lib.sh"
patches_in_edit
blue_less_red() { patch_colours "$1" "$2" | awk '{ print $3 - $1 }'; }
screenshot edit_effects_antique_start >/dev/null
CHROMA0=$(patch_chroma edit_effects_antique_start 2)
sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "antique" "Antique"
deadline=$(($(now_ms) + 60000))
while :; do
  screenshot edit_effects_antique_added >/dev/null
  CHROMA=$(patch_chroma edit_effects_antique_added 2)
  [ "$CHROMA" -lt $((CHROMA0 / 2)) ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "the antique left the blue patch's chroma at $CHROMA (was $CHROMA0)"
  sleep 0.3
done
ATHENS=$(blue_less_red edit_effects_antique_added 2)
list_step colorComboBox "Stockholm" "Color Stockholm"
deadline=$(($(now_ms) + 60000))
while :; do
  screenshot edit_effects_antique_stockholm >/dev/null
  BLUE=$(blue_less_red edit_effects_antique_stockholm 2)
  [ "$BLUE" -gt $((ATHENS + 8)) ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "Stockholm left the blue patch's blue less red at $BLUE (Athens $ATHENS)"
  sleep 0.3
done
xdotool mousemove $((X0 + W / 2)) $((Y0 + H + 30)) click 1 || fail "xdotool"
sleep 0.3
xdotool key ctrl+z || fail "xdotool ctrl+z"
deadline=$(($(now_ms) + 60000))
while :; do
  screenshot edit_effects_antique_undo >/dev/null
  BACK=$(blue_less_red edit_effects_antique_undo 2)
  [ $((BACK - ATHENS)) -le 3 ] && [ $((ATHENS - BACK)) -le 3 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "undo left the blue patch's blue less red at $BACK, not $ATHENS"
  sleep 0.3
done
echo "antique: blue patch chroma $CHROMA0 -> $CHROMA; blue less red $ATHENS (Athens) -> $BLUE (Stockholm) -> $BACK"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
