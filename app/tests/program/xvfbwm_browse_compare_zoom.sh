#!/bin/sh
# Under an X server with a window manager: the compare view's zoom from a fresh home (its
# scrolling preference: the wheel does nothing to a photo). Two flat photos, 3000 x 2000 and
# 6000 x 4000, side by side with "Lock Pan & Zoom" on: the wheel over the most-selected photo
# leaves both zooms as they are; a click on the bar's zoom slider zooms the most-selected photo to
# the slider's value and the other with it ("compare: layer N ... mag M"). The screens are kept in
# <build>/screenshots/browse_compare_zoom/.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/browse_compare_zoom
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
/usr/bin/convert -size 3000x2000 xc:red "$P0/a.jpg" || fail "no convert"
/usr/bin/convert -size 6000x4000 xc:gray "$P0/b.jpg" || fail "no convert"
"$QS" set BrowseCompareViewLockPanZoom true --as bool >/dev/null || fail "cannot set the lock"

layer_line() { grep -F "compare: layer $1 " "$T/trace" | tail -n 1; }
layer_mag() { layer_line "$1" | awk '{ for (i = 1; i <= NF; i++) if ($i == "mag") print $(i + 1) }'; }
layer_quality() { layer_line "$1" | awk '{ for (i = 1; i <= NF; i++) if ($i == "quality") print $(i + 1) }'; }

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
wait_trace "browse: view-mode button 3 " 30
grid_cell a.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click"
sleep 0.2
grid_cell b.jpg
xdotool mousemove --sync "$X" "$Y" keydown ctrl click 1 keyup ctrl || fail "xdotool ctrl click"
wait_trace "browse: selection 2 of 2" 30
set -- $(last_line "browse: view-mode button 3 " | awk '{ for (i = 1; i <= NF; i++) if ($i == "button") print $(i + 2), $(i + 3), $(i + 4), $(i + 5) }')
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool compare click"
wait_trace "compare: layout 2 columns 2" 30
deadline=$(($(now_ms) + 60000))
until [ "$(layer_quality 0)" -ge 2 ] 2>/dev/null && [ "$(layer_quality 1)" -ge 2 ] 2>/dev/null; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the layers did not load: $(grep -F 'compare: layer' "$T/trace" | tail -n 4)"
  sleep 0.1
done
wait_trace "compare: zoom slider " 30
settle "compare: layer "
f0=$(layer_mag 0)
f1=$(layer_mag 1)
shot 01_fit >/dev/null

# The wheel over the most-selected photo (b, selected last): the new home's preference leaves it.
set -- $(layer_line 1 | awk '{ for (i = 1; i <= NF; i++) if ($i == "layer") print $(i + 2), $(i + 3), $(i + 4), $(i + 5) }')
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 4 click 4 click 4 || fail "xdotool wheel"
sleep 1
[ "$(layer_mag 0)" = "$f0" ] && [ "$(layer_mag 1)" = "$f1" ] ||
  fail "the wheel zoomed with the preference of a new home: $f0 $f1 -> $(layer_mag 0) $(layer_mag 1)"

# The bar's zoom slider: a click three quarters along its track.
set -- $(last_line "compare: zoom slider " | awk '{ for (i = 1; i <= NF; i++) if ($i == "slider") print $(i + 1), $(i + 2), $(i + 3), $(i + 4) }')
[ -n "${4:-}" ] || fail "no zoom slider in the trace"
n=$(count_lines "compare: layer 1 ")
xdotool mousemove --sync $(($1 + $3 * 3 / 4)) $(($2 + $4 / 2)) click 1 || fail "xdotool slider click"
wait_more "$n" "compare: layer 1 " 20
settle "compare: layer "
m0=$(layer_mag 0)
m1=$(layer_mag 1)
value=$(last_line "compare: zoom slider " | awk '{ for (i = 1; i <= NF; i++) if ($i == "value") print $(i + 1) }')
awk -v m="$m1" -v f="$f1" 'BEGIN { exit !(m > f + 0.005) }' || fail "the slider did not zoom the most-selected photo ($f1 -> $m1)"
awk -v m="$m0" -v f="$f0" 'BEGIN { exit !(m > f + 0.005) }' || fail "the slider did not zoom the linked photo ($f0 -> $m0)"
awk -v m="$m1" -v v="$value" 'BEGIN { d = m - v / 100; exit !(d < 0.011 && d > -0.011) }' ||
  fail "the most-selected photo at $m1, the slider at $value %"
echo "compare zoom slider: $value % -> a $f0 -> $m0, b $f1 -> $m1"
shot 02_slider_zoomed >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
