#!/bin/sh
# Under an X server with a window manager, from a fresh home past the greeting: a catalogued
# 1200x800 photo, red on its left half and blue on its right, opened in Resize; its red shows as
# pure red. View > Profiles > Import Color Profile... takes a narrow-gamut display profile made by
# tests/fixtures/iccgen.py ("Narrow Gamut Test"), View > Enable Soft Proofing then draws the view
# through it: the red and the blue show as the profile's own, about (213, 113, 113) and
# (113, 113, 213) (screen 02_proof); the profile is checked in View > Profiles (screen
# 03_profiles); Enable Soft Proofing again shows the pure colours once more. Screens in <build>/screenshots/resize_soft_proof/.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/resize_soft_proof
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
/usr/bin/convert -size 600x800 xc:red -size 600x800 xc:blue +append "$P0/p1.jpg" || fail "no convert"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
mkdir -p "$T/outside" || fail "no folder"
/usr/bin/python3 "${ZELK_SOURCE_DIR:-$(dirname "$0")/../../..}/tests/fixtures/iccgen.py" "$T/outside/narrow.icc" ||
  fail "no profile"
grid_shown
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the cell"
resize_open
resize_menu() { module_menu_pick resize "$1" "$2"; }
# colours SHOT plain|proofed: the screen kept as SHOT once the middles of the photo's left and right
# halves on the view (its traced place) show pure red and pure blue, or, proofed through the narrow
# gamut, the profile's own red and blue (each within 14); the view repaints after the trace tells of
# the change, so the screen is looked at again until then (30 s at most).
colours() {
  co_deadline=$(($(now_ms) + 30000))
  until colours_now "$1" "$2"; do
    [ "$(now_ms)" -lt "$co_deadline" ] || fail "the view's colours in $co_shot: $(cat "$T/colours")"
    sleep 0.3
  done
}
colours_now() {
  co_shot=$(shot "$1")
  set -- "$co_shot" "$2" $(last_line "resize: view picture " | sed 's/.* photo \([0-9-]* [0-9-]* [0-9]* [0-9]*\).*/\1/')
  /usr/bin/python3 - "$@" <<'PY' 2>/dev/null
import os, sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
x, y, w, h = (int(v) for v in sys.argv[3:7])
red, blue = im.getpixel((x + w // 4, y + h // 2)), im.getpixel((x + 3 * w // 4, y + h // 2))
open(os.environ["T"] + "/colours", "w").write(str((red, blue)))
if sys.argv[2] == "plain":
    assert all(abs(a - b) <= 14 for a, b in zip(red + blue, (255, 0, 0, 0, 0, 255))), (red, blue)
else:
    # The profile's own red and blue on an sRGB screen (Little CMS: 213 113 113, 113 113 213).
    assert all(abs(a - b) <= 14 for a, b in zip(red + blue, (213, 113, 113, 113, 113, 213))), (red, blue)
PY
}
export T
wait_trace "resize: view picture " 30
sleep 0.5
colours 01_plain plain

# The proof's profile imported from the Profiles submenu.
n=$(count_lines "resize: menu item Profiles|")
module_menu_title resize View
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_trace "resize: menu item View|Profiles " 30
set -- $(last_line "resize: menu item View|Profiles " | sed "s/.*resize: menu item View|Profiles //")
xdotool mousemove "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" || fail "xdotool"
wait_more "$n" "resize: menu item Profiles|Import Color Profile... " 30
set -- $(last_line "resize: menu item Profiles|Import Color Profile... " | sed "s/.*resize: menu item Profiles|Import Color Profile... //")
trace_mark
xdotool mousemove "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" click 1 || fail "xdotool"
dialog=$(wait_window 30 --onlyvisible --pid "$P" --name '^Import Color Profile') || fail "no profile chooser"
sleep 0.5
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+a || fail "xdotool key"
xdotool type --delay 5 "$T/outside/narrow.icc" || fail "xdotool type"
xdotool key Return || fail "xdotool key"
wait_trace_after "$MARK" "resize: proof off" 30

trace_mark
resize_menu View "Enable Soft Proofing"
wait_trace_after "$MARK" "softproof: on Narrow Gamut Test " 30
wait_trace_after "$MARK" "resize: proof on Narrow Gamut Test " 30
sleep 0.5
colours 02_proof proofed

n=$(count_lines "resize: menu item Profiles|Narrow Gamut Test ")
module_menu_title resize View
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_trace "resize: menu item View|Profiles " 30
set -- $(last_line "resize: menu item View|Profiles " | sed "s/.*resize: menu item View|Profiles //")
xdotool mousemove "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" || fail "xdotool"
wait_more "$n" "resize: menu item Profiles|Narrow Gamut Test " 30
sleep 0.3
shot 03_profiles >/dev/null
xdotool key Escape Escape || fail "xdotool key"

trace_mark
resize_menu View "Enable Soft Proofing"
wait_trace_after "$MARK" "resize: proof off" 30
sleep 0.5
colours 04_plain_again plain
