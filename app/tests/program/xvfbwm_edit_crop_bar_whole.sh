#!/bin/sh
# Under an X server with a window manager (1920 x 1080 unless XVFB_SCREEN says another size): a
# raw chart opened in the edit module, the tool well's Crop clicked: every control of the crop bar
# (the preset button, the angle and size fields, the units, Lock, Fill, Straighten, the turns, the
# guides and their options, Reset, Cancel and Apply) lies whole inside the area above the preview,
# none over another, and the photo's preview starts below the area. The screen is kept as
# <build>/screenshots/edit_crop_bar_whole.png.
. "$(dirname "$0")/lib.sh"
chart_in_edit 3000x2000
crop_tool_chosen
wait_trace_after "$MARK" "tools: bar P2cr shown " 30
controls="preset button
angle field
width field
height field
units box
lock button
content-aware check
straighten button
rotate left button
rotate right button
overlay box
guide options button
reset button
cancel button
apply button"
while read -r c; do wait_trace "edit: crop $c " 30; done <<END
$controls
END
wait_trace "window: tool options area " 30
# Laid out again once the rows are known: the newest places count.
sleep 1
screenshot edit_crop_bar_whole >/dev/null
# box PREFIX: BX BY BW BH from the newest line of PREFIX.
box() {
  bx_line=$(last_line "$1 ")
  [ -n "$bx_line" ] || fail "no line '$1'"
  set -- ${bx_line##*"$1" }
  BX=$1 BY=$2 BW=$3 BH=$4
}
box "window: tool options area"
AX=$BX AY=$BY AW=$BW AH=$BH
placed=
while read -r c; do
  box "edit: crop $c"
  [ "$BW" -gt 0 ] && [ "$BH" -gt 0 ] || fail "the crop bar's $c is $BW x $BH"
  [ "$BX" -ge "$AX" ] && [ "$BY" -ge "$AY" ] && [ $((BX + BW)) -le $((AX + AW)) ] && [ $((BY + BH)) -le $((AY + AH)) ] ||
    fail "the crop bar's $c ($BX $BY $BW $BH) is cut by the area above the preview ($AX $AY $AW $AH)"
  for other in $placed; do
    set -- $(echo "$other" | tr ',' ' ')
    [ $((BX + BW)) -le "$1" ] || [ $(($1 + $3)) -le "$BX" ] || [ $((BY + BH)) -le "$2" ] || [ $(($2 + $4)) -le "$BY" ] ||
      fail "the crop bar's $c ($BX $BY $BW $BH) lies over another control ($*)"
  done
  placed="$placed $BX,$BY,$BW,$BH"
done <<END
$controls
END
# The photo's preview (the crop's outline on it) starts below the area.
crop_screen
[ "$Y" -ge $((AY + AH)) ] || fail "the crop's outline starts at $Y, inside the area above the preview ($AY + $AH)"
echo "crop bar whole: area $AX $AY $AW $AH"
