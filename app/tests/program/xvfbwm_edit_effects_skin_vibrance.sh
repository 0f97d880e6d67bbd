#!/bin/sh
# Under an X server with a window manager: a photo of a skin-coloured half and a muted blue half
# opened in the edit module; on the Effects tab "Color Enhancer" added and its Vibrance typed as
# 100 raises both halves' chroma; a click on "Reduce Vibrance on Skin" takes most of the skin's
# gain back and leaves the blue as it was, one "edit: history" step; Ctrl+Z brings the gain back.
# The screens are kept as <build>/screenshots/edit_effects_skin_vibrance_{start,vibrant,spared,undo}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
F="$T/skin.png"
/usr/bin/convert -size 600x400 xc:black \
  -fill "rgb(200,150,125)" -draw "rectangle 0,0 299,399" -fill "rgb(120,135,165)" -draw "rectangle 300,0 599,399" \
  "$F" || fail "no convert"
edit_started
set -- $rect
X0=$1 Y0=$2 W=$3 H=$4
# half_chroma SHOT N: the largest channel less the smallest of the middle of half N (0 left, 1 right).
half_chroma() {
  box_colour "$SCREENSHOTS/$1.png" $((X0 + W * $2 / 2 + W / 8)) $((Y0 + H / 4)) $((W / 4)) $((H / 2)) |
    awk '{ mx = $1; mn = $1; for (i = 2; i <= 3; ++i) { if ($i > mx) mx = $i; if ($i < mn) mn = $i } print mx - mn }'
}
# until_chroma SHOT N below|above LEVEL WHAT: screens until half N's chroma is below (above) LEVEL,
# within a minute; the chroma in CHROMA.
until_chroma() {
  uc_deadline=$(($(now_ms) + 60000))
  while :; do
    screenshot "$1" >/dev/null
    CHROMA=$(half_chroma "$1" "$2")
    if [ "$3" = below ]; then [ "$CHROMA" -lt "$4" ] && break; else [ "$CHROMA" -gt "$4" ] && break; fi
    [ "$(now_ms)" -lt "$uc_deadline" ] || fail "$5: half $2's chroma stays $CHROMA ($3 $4 wanted)"
    sleep 0.3
  done
}

screenshot edit_effects_skin_vibrance_start >/dev/null
SKIN0=$(half_chroma edit_effects_skin_vibrance_start 0)
BLUE0=$(half_chroma edit_effects_skin_vibrance_start 1)

sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "vivid" "Color Enhancer"
sleep 1
typed_step vibranceSlider 100 "Vibrance"
until_chroma edit_effects_skin_vibrance_vibrant 0 above $((SKIN0 + 8)) "vibrance 100 on the skin"
SKIN1=$CHROMA
until_chroma edit_effects_skin_vibrance_vibrant 1 above $((BLUE0 + 8)) "vibrance 100 on the blue"
BLUE1=$CHROMA

steps=$(count_lines "edit: history ")
wait_trace "pane: widget cbReduceVibranceOnSkin " 30
trace_mark
click_traced "pane: widget cbReduceVibranceOnSkin"
wait_trace_after "$MARK" "edit: history " 30
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] || fail "the skin box made more than one step"
# Most of the skin's gain taken back.
until_chroma edit_effects_skin_vibrance_spared 0 below $((SKIN0 + (SKIN1 - SKIN0) / 2)) "the skin spared"
SKIN2=$CHROMA
BLUE2=$(half_chroma edit_effects_skin_vibrance_spared 1)
[ $((BLUE2 - BLUE1)) -le 2 ] && [ $((BLUE1 - BLUE2)) -le 2 ] || fail "sparing the skin moved the blue: $BLUE1 -> $BLUE2"

undo_below
until_chroma edit_effects_skin_vibrance_undo 0 above $((SKIN1 - 3)) "Ctrl+Z after the skin box"
SKIN3=$CHROMA
echo "skin chroma $SKIN0 -> vibrance $SKIN1 -> spared $SKIN2 -> undo $SKIN3; blue $BLUE0 -> $BLUE1 -> $BLUE2"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
