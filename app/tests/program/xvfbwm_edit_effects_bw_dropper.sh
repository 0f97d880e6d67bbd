#!/bin/sh
# Under an X server with a window manager: a six-patch chart (red, green, blue / cyan, magenta,
# yellow) opened in the edit module; on the Effects tab Black & White added turns every patch grey.
# Its brightness dropper clicked, a press on the red patch and a drag to the right lightens the red
# patch's grey and leaves the blue patch's (the dropper reads the colour the effect is given, not
# the grey it shows), one step "Red N". Auto colour response on is one step "Auto Color On" that
# moves the patches' greys; off gives the dragged grey back; Auto tone on is one step "Auto Tone
# On"; Ctrl+Z takes it back on the screen.
# The screens are kept as <build>/screenshots/edit_effects_bw_dropper_{grey,drag,auto,off,tone,undo}.png.
. "$(dirname "$0")/lib.sh"
patches_in_edit

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "black" "Black & White"
# The level of patch N's red channel on the screenshot SHOT.
level() { patch_colours "$1" "$2" | awk '{ print $1 }'; }
# wait_level SHOT N L D: until the screenshot SHOT shows patch N's level above L + D (D > 0), or
# further than -D from L either way (D < 0), or within D of L (near); the level in LEVEL_NOW.
wait_level() {
  wl_deadline=$(($(now_ms) + 60000))
  while :; do
    screenshot "$1" >/dev/null
    LEVEL_NOW=$(level "$1" "$2")
    wl_d=$((LEVEL_NOW - $3))
    [ "$wl_d" -lt 0 ] && wl_d=$((-wl_d))
    case $4 in
      near) [ "$wl_d" -le 3 ] && break ;;
      -*) [ "$wl_d" -gt "${4#-}" ] && break ;;
      *) [ "$LEVEL_NOW" -gt $(($3 + $4)) ] && break ;;
    esac
    [ "$(now_ms)" -lt "$wl_deadline" ] || fail "$1: patch $2 at $LEVEL_NOW (from $3, $4)"
    sleep 0.3
  done
}
deadline=$(($(now_ms) + 60000))
while :; do
  screenshot edit_effects_bw_dropper_grey >/dev/null
  [ "$(patch_chroma edit_effects_bw_dropper_grey 0)" -le 3 ] && [ "$(patch_chroma edit_effects_bw_dropper_grey 2)" -le 3 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "the patches did not turn grey"
  sleep 0.3
done
RED0=$(level edit_effects_bw_dropper_grey 0)
BLUE0=$(level edit_effects_bw_dropper_grey 2)

steps=$(count_lines "edit: history ")
trace_mark
wait_trace "pane: button dropButton " 30
click_traced "pane: button dropButton"
wait_trace_after "$MARK" "tools: current TWmd" 30
# Pressed on the red patch, then pixel by pixel to the right: each event adds its distance from the
# press, in photo pixels, over 100000 to the red response.
RX=$((X0 + W / 6)) RY=$((Y0 + H / 4))
pixel_drag "$RX" "$RY" 1 330
wait_trace_after "$MARK" "edit: history Red " 60
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] || fail "the drag made $(($(count_lines "edit: history ") - steps)) steps"
STEP=$(last_line "edit: history Red ")
wait_level edit_effects_bw_dropper_drag 0 "$RED0" 10
RED1=$LEVEL_NOW
[ "$(patch_chroma edit_effects_bw_dropper_drag 0)" -le 3 ] || fail "the red patch is no longer grey"
BLUE1=$(level edit_effects_bw_dropper_drag 2)
[ $((BLUE1 - BLUE0)) -le 2 ] && [ $((BLUE0 - BLUE1)) -le 2 ] || fail "the blue patch moved: $BLUE0 -> $BLUE1"

# Auto colour response: the automatic responses in place of the dragged one, then the drag back.
steps=$(count_lines "edit: history ")
trace_mark
click_traced "pane: button autoColorResponseButton"
wait_trace_after "$MARK" "edit: history Auto Color On" 30
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] || fail "Auto made more than one step"
wait_level edit_effects_bw_dropper_auto 0 "$RED1" -3
RED2=$LEVEL_NOW
trace_mark
click_traced "pane: button autoColorResponseButton"
wait_trace_after "$MARK" "edit: history Auto Color Off" 30
wait_level edit_effects_bw_dropper_off 0 "$RED1" near
RED3=$LEVEL_NOW

# Auto tone: one step that moves the greys; Ctrl+Z takes it back.
trace_mark
click_traced "pane: button autoToneButton"
wait_trace_after "$MARK" "edit: history Auto Tone On" 30
deadline=$(($(now_ms) + 60000))
while :; do
  screenshot edit_effects_bw_dropper_tone >/dev/null
  TONE=$(level edit_effects_bw_dropper_tone 2)
  [ $((TONE - BLUE1)) -gt 3 ] || [ $((BLUE1 - TONE)) -gt 3 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "Auto tone left the blue patch at $TONE"
  sleep 0.3
done
undo_below
deadline=$(($(now_ms) + 60000))
while :; do
  screenshot edit_effects_bw_dropper_undo >/dev/null
  BACK=$(level edit_effects_bw_dropper_undo 2)
  [ $((BACK - BLUE1)) -le 3 ] && [ $((BLUE1 - BACK)) -le 3 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "undo left the blue patch at $BACK, not $BLUE1"
  sleep 0.3
done
echo "red grey $RED0 -> $RED1 (${STEP#*edit: history }), auto $RED2, off $RED3; blue $BLUE0 -> $BLUE1, tone $TONE, undo $BACK"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
