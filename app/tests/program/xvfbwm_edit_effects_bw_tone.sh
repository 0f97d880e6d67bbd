#!/bin/sh
# Under an X server with a window manager: a grey photo opened in the edit module; on the Effects
# tab Black & White added; its Tone section, collapsed at first, expanded by its header; its
# Highlights typed as 100 lightens the grey (one "Highlights" step), its Blacks typed as -100 then
# darkens it a little (one step); Ctrl+Z gives the Highlights grey back. The screens are kept as
# <build>/screenshots/edit_effects_bw_tone_{grey,highlights,blacks,undone}.png.
. "$(dirname "$0")/lib.sh"
grey_on_effects_tab 150
add_effect "black" "Black & White"
sleep 1
GREY=$(grey edit_effects_bw_tone_grey $BOX) || exit 1
wait_trace "pane: widget toneAdv " 30
expand_section toneAdv "pane: edit highlightsSlider "
screenshot edit_effects_bw_tone_expanded >/dev/null || exit 1
typed_step highlightsSlider 100 "Highlights "
wait_grey edit_effects_bw_tone_highlights $BOX above $((GREY + 15))
LIGHT=$LEVEL_NOW
typed_step blacksSlider -100 "Blacks "
wait_grey edit_effects_bw_tone_blacks $BOX below $((LIGHT - 1))
DARKER=$LEVEL_NOW
echo "grey $GREY, highlights 100: $LIGHT, blacks -100: $DARKER" >&2
undo_to edit_effects_bw_tone_undone $BOX above $DARKER "$LIGHT"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
