#!/bin/sh
# Under an X server with a window manager: a gradient chart (red across, green down, blue against
# the red) opened in the edit module; on the Effects tab "Channel Mixer" added from the picker, its
# red output typed as 0 % red and 100 % blue draws the former blue channel as red while green and
# blue stay (95 % of the photo's pixels within 4 levels), one "edit: history" step each, and Ctrl+Z
# gives the screen back. Then "LUT" added: a table of the user's extras that cannot be read is
# refused with a line on the pane and the photo stays; the user's table that swaps red and blue,
# chosen in the LUT combo, draws the former blue as red (within 3 levels), one step, and Ctrl+Z
# gives the screen back; Import opens the Extras Manager on its LUTs tab.
# The screens are kept as <build>/screenshots/edit_effects_grading_{start,mixer_added,mixed,mixer_undo,
# lut_refused,lut_swapped,lut_undo,import}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
# The program's extras hold no LUTs of their own here: the user's are the only ones.
factory_content "$T/content"
# The user's LUTs: one that swaps red and blue, one whose size is out of bounds.
LUTS="$ZELK_HOME/.local/share/Zelk/Extras 2023/LUTs/Mine"
mkdir -p "$LUTS" || fail "no LUTs folder"
/usr/bin/python3 -c 'import sys
n = 9
rows = ["%.6f %.6f %.6f" % (b / (n - 1), g / (n - 1), r / (n - 1)) for b in range(n) for g in range(n) for r in range(n)]
open(sys.argv[1], "w").write("TITLE \"Swap\"\nLUT_3D_SIZE %d\n" % n + "\n".join(rows) + "\n")' "$LUTS/Swap.cube" ||
  fail "no LUT"
printf 'LUT_3D_SIZE 1000\n0 0 0\n' >"$LUTS/Broken.cube" || fail "no broken LUT"
F="$T/gradients.png"
/usr/bin/python3 -c 'import sys
from PIL import Image
w, h = 600, 400
im = Image.new("RGB", (w, h))
im.putdata([(80 + 100 * x // w, 80 + 100 * y // h, 180 - 100 * x // w) for y in range(h) for x in range(w)])
im.save(sys.argv[1])' "$F" || fail "no chart"
edit_started
set -- $rect
X0=$1 Y0=$2 W=$3 H=$4

# matching A B MAP TOL: the share (per cent) of the photo's pixels (4 in from its edges) whose colour on
# B is within TOL levels of A's taken through MAP ("rb": red from blue, green and blue kept; "swap":
# red and blue swapped; "same").
matching() {
  /usr/bin/python3 -c 'import sys
from PIL import Image
a, b = (Image.open(p).convert("RGB") for p in sys.argv[1:3])
x, y, w, h, tol = map(int, sys.argv[4:9])
box = (x + 4, y + 4, x + w - 4, y + h - 4)
pa, pb = list(a.crop(box).getdata()), list(b.crop(box).getdata())
mapped = {"rb": lambda p: (p[2], p[1], p[2]), "swap": lambda p: (p[2], p[1], p[0]), "same": lambda p: p}[sys.argv[3]]
good = sum(1 for p, q in zip(pa, pb) if max(abs(u - v) for u, v in zip(mapped(p), q)) <= tol)
print(100 * good // len(pa))' "$SCREENSHOTS/$1.png" "$SCREENSHOTS/$2.png" "$3" $X0 $Y0 $W $H "$4"
}
# wait_matching A MAP PERCENT NAME [TOL]: screenshots NAME until at least PERCENT of the pixels
# match A through MAP, within a minute; the share in MATCH_NOW.
wait_matching() {
  wm_deadline=$(($(now_ms) + 60000))
  while :; do
    screenshot "$4" >/dev/null
    MATCH_NOW=$(matching "$1" "$4" "$2" "${5:-4}") || exit 1
    [ "$MATCH_NOW" -ge "$3" ] && return 0
    [ "$(now_ms)" -lt "$wm_deadline" ] || fail "$4: $MATCH_NOW % of the pixels match $1 by $2, not $3 %"
    sleep 0.3
  done
}

screenshot edit_effects_grading_start >/dev/null
sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "channel" "Channel Mixer"
sleep 1
screenshot edit_effects_grading_mixer_added >/dev/null
[ "$(matching edit_effects_grading_start edit_effects_grading_mixer_added same 4)" -ge 95 ] ||
  fail "the channel mixer as added changes the photo"
typed_step mixtureRSlider 0 "Red in Red 0"
typed_step mixtureBSlider 100 "Blue in Red 100"
wait_matching edit_effects_grading_start rb 95 edit_effects_grading_mixed
echo "channel mixer: $MATCH_NOW % of the pixels red from blue"
xdotool mousemove $((X0 + W / 2)) $((Y0 + H + 30)) click 1 || fail "xdotool"
sleep 0.3
xdotool key ctrl+z || fail "xdotool ctrl+z"
sleep 0.5
xdotool key ctrl+z || fail "xdotool ctrl+z"
wait_matching edit_effects_grading_start same 95 edit_effects_grading_mixer_undo
echo "undone: $MATCH_NOW % of the pixels as at the start"

# choose_table NAME: the LUT combo opened and NAME typed and taken in its list.
choose_table() {
  sleep 0.3
  click_traced "pane: combo tableComboBox"
  sleep 0.6
  xdotool type --delay 60 "$1" || fail "xdotool type"
  sleep 0.3
  xdotool key Return || fail "xdotool key"
}
add_effect "LUT" "LUT"
sleep 1
steps=$(count_lines "edit: history ")
choose_table Broken
sleep 1.5
screenshot edit_effects_grading_lut_refused >/dev/null
[ "$(count_lines "edit: history ")" -eq "$steps" ] || fail "the unreadable LUT made a step"
[ "$(matching edit_effects_grading_start edit_effects_grading_lut_refused same 4)" -ge 95 ] ||
  fail "the unreadable LUT changed the photo"
[ "$(grep -ac "Broken.cube is refused" "$(log)")" -eq 1 ] || fail "not one log line for the refused LUT"
trace_mark
choose_table Swap
wait_trace_after "$MARK" "edit: history LUT" 30
[ "$(count_lines "edit: history ")" -eq $((steps + 1)) ] || fail "choosing the LUT made more than one step"
wait_matching edit_effects_grading_start swap 95 edit_effects_grading_lut_swapped 3
echo "LUT: $MATCH_NOW % of the pixels red and blue swapped"
xdotool mousemove $((X0 + W / 2)) $((Y0 + H + 30)) click 1 || fail "xdotool"
sleep 0.3
xdotool key ctrl+z || fail "xdotool ctrl+z"
wait_matching edit_effects_grading_start same 95 edit_effects_grading_lut_undo
echo "LUT undone: $MATCH_NOW % of the pixels as at the start"

# Import opens the Extras Manager on the LUTs tab with its import chooser over it: the chooser
# cancelled, then the manager closed with its default button, the program's windows are as before.
shown=$(windows_shown)
click_traced "pane: button btnImport"
wait_trace "extras: tab luts " 30
wait_windows_more $((shown + 1)) 30
sleep 0.5
screenshot edit_effects_grading_import >/dev/null
xdotool key Escape || fail "xdotool key"
wait_windows_back $((shown + 1))
xdotool key Return || fail "xdotool key"
wait_windows_back "$shown"
echo "Import: the Extras Manager on its LUTs tab, closed"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
