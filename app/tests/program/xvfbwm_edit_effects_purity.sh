#!/bin/sh
# Under an X server with a window manager: a six-patch chart (red, green, blue / cyan, magenta,
# yellow) opened in the edit module; on the Effects tab "Color Enhancer" added, its purity's
# Highlights typed as 100 takes colour from the bright yellow patch and leaves the dark blue one,
# one "edit: history" step; its Shadows typed as 100 then takes colour from the blue patch.
# The screens are kept as <build>/screenshots/edit_effects_purity_{start,highlights,shadows}.png.
. "$(dirname "$0")/lib.sh"
patches_in_edit

screenshot edit_effects_purity_start >/dev/null
YELLOW0=$(patch_chroma edit_effects_purity_start 5)
BLUE0=$(patch_chroma edit_effects_purity_start 2)

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "vivid" "Color Enhancer"
sleep 1
typed_step highlightsSlider 100 "Highlights"
deadline=$(($(now_ms) + 60000))
while :; do
  screenshot edit_effects_purity_highlights >/dev/null
  YELLOW=$(patch_chroma edit_effects_purity_highlights 5)
  [ "$YELLOW" -le $((YELLOW0 * 17 / 20)) ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "highlights purity 100: the yellow patch's chroma stays $YELLOW (from $YELLOW0)"
  sleep 0.3
done
BLUE=$(patch_chroma edit_effects_purity_highlights 2)
[ $((BLUE0 - BLUE)) -le 3 ] && [ $((BLUE - BLUE0)) -le 3 ] || fail "the highlights' purity moved the dark blue patch: $BLUE0 -> $BLUE"

typed_step shadowsSlider 100 "Shadows"
deadline=$(($(now_ms) + 60000))
while :; do
  screenshot edit_effects_purity_shadows >/dev/null
  BLUE=$(patch_chroma edit_effects_purity_shadows 2)
  [ "$BLUE" -le $((BLUE0 * 17 / 20)) ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "shadows purity 100: the blue patch's chroma stays $BLUE (from $BLUE0)"
  sleep 0.3
done
echo "yellow chroma $YELLOW0 -> $YELLOW; blue chroma $BLUE0 -> $BLUE"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
