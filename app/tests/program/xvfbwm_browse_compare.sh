#!/bin/sh
# Under an X server with a window manager: the compare view. Five flat photos in Pictures, four of
# 3000 x 2000 and a grey one of 6000 x 4000 (it fits at half their scale); a click on the cell of
# the first and Ctrl+clicks on the next three select four, the options bar's compare button shows
# them side by side ("compare: layout 4 columns 2"), each layer climbing to at least its embedded
# quality; with "Lock Pan & Zoom" on, the wheel over the most-selected layer zooms every layer past
# its own fit by the same step added to its own zoom (four clicks: 0.05 each);
# a drag pans them all and keeps the zoom; Escape returns to the grid. The screens are kept in <build>/screenshots/browse_compare/.
. "$(dirname "$0")/lib.sh"
browse_fresh
seen_greeting
SHOTS=$SCREENSHOTS/browse_compare
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
shot() { screen_png "$SHOTS/$1.png" || fail "no screenshot $1"; }
for c in red green blue yellow gray; do
  size=3000x2000
  [ "$c" = gray ] && size=6000x4000
  /usr/bin/convert -size $size "xc:$c" "$P0/$c.jpg" || fail "no convert"
done
"$QS" set BrowseCompareViewLockPanZoom true --as bool >/dev/null || fail "cannot set the lock"
"$QS" set ScrollingControls 1 --as int >/dev/null || fail "cannot set the wheel to zoom"

# The fields of the newest "compare: layer INDEX" line (x y w h quality q mag m path).
layer_line() { grep -F "compare: layer $1 " "$T/trace" | tail -n 1; }
layer_mag() { layer_line "$1" | awk '{ for (i = 1; i <= NF; i++) if ($i == "mag") print $(i + 1) }'; }
layer_quality() { layer_line "$1" | awk '{ for (i = 1; i <= NF; i++) if ($i == "quality") print $(i + 1) }'; }
layer_centre() {
  set -- $(layer_line "$1" | awk '{ for (i = 1; i <= NF; i++) if ($i == "layer") print $(i + 2), $(i + 3), $(i + 4), $(i + 5) }')
  X=$(($1 + $3 / 2))
  Y=$(($2 + $4 / 2))
}
qualities_at_least() {
  for i in 0 1 2 3; do
    q=$(layer_quality $i)
    [ -n "$q" ] && [ "$q" -ge "$1" ] || return 1
  done
  return 0
}

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
wait_trace "browse: view-mode button 3 " 30
shot 01_grid


# Four photos selected: a click, then Ctrl+clicks.
i=0
for c in blue gray green red; do
  grid_cell "$c.jpg"
  if [ "$i" -eq 0 ]; then
    xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click"
  else
    xdotool mousemove --sync "$X" "$Y" keydown ctrl click 1 keyup ctrl || fail "xdotool ctrl click"
  fi
  i=$((i + 1))
  sleep 0.2
done
shot 02_selected

# The compare button.
set -- $(last_line "browse: view-mode button 3 " | awk '{ for (i = 1; i <= NF; i++) if ($i == "button") print $(i + 2), $(i + 3), $(i + 4), $(i + 5) }')
[ -n "${4:-}" ] || fail "no compare button in the trace"
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool compare click"
wait_trace "browse: view compare" 30
wait_trace "compare: layout 4 columns 2" 30
deadline=$(($(now_ms) + 60000))
until qualities_at_least 2; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the layers did not reach their embedded quality: $(grep -F 'compare: layer' "$T/trace" | tail -n 8)"
  kill -0 "$P" 2>/dev/null || fail "the program ended"
  sleep 0.1
done
# The time from the switch to the last layer's half-size render, from the trace's stamps.
view_ms=$(trace_ms "browse: view compare")
half_ms=$(grep -F "compare: layer" "$T/trace" | grep -F " quality 4 " | tail -n 1 | awk '{ print $1 }')
echo "compare: four layers at half size ${view_ms:+$((half_ms - view_ms)) ms after the switch}"
sleep 0.5
shot 03_compare4
grep -F "compare: layer" "$T/trace" | tail -n 4

# The wheel over the most-selected layer (red, the last one selected): every layer past its own
# fit by the wheel's fixed step added to its own zoom (the grey photo at its 6000 pixels too).
fits=""
for i in 0 1 2 3; do fits="$fits $(layer_mag $i)"; done
fit=$(layer_mag 3)
[ "$(echo $fits | tr ' ' '\n' | sort -u | wc -l)" -ge 2 ] || fail "the grey photo fits at the scale of the others:$fits"
layer_centre 3
n=$(count_lines "compare: layer 3 ")
xdotool mousemove --sync "$X" "$Y" click 4 click 4 click 4 click 4 || fail "xdotool wheel"
wait_more "$n" "compare: layer 3 " 20
settle "compare: layer 3 "
m0=$(layer_mag 3)
i=0
for f in $fits; do
  mi=$(layer_mag $i)
  awk -v m="$mi" -v f="$f" 'BEGIN { exit !(m > f) }' || fail "the wheel did not zoom layer $i past its fit ($f -> $mi)"
  # Four steps of 0.05 on its own zoom; the magnifications are traced to three decimals.
  awk -v m="$mi" -v f="$f" 'BEGIN { d = m - (f + 0.2); exit !(d < 0.011 && d > -0.011) }' ||
    fail "layer $i at $mi after four wheel steps from its fit $f (wanted $f + 0.2)"
  i=$((i + 1))
done
shot 04_wheel_zoomed

# A drag on the most-selected layer pans them all.
xdotool mousemove --sync "$X" "$Y" mousedown 1 || fail "xdotool press"
for s in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove --sync $((X - s * 10)) $((Y - s * 6))
done
xdotool mouseup 1 || fail "xdotool release"
settle "compare: layer 3 "
[ "$(layer_mag 3)" = "$m0" ] || fail "the drag changed the zoom"
shot 05_panned

# Escape: the grid.
n=$(count_lines "browse: view grid")
xdotool key Escape || fail "xdotool Escape"
wait_more "$n" "browse: view grid"
shot 06_grid_back
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
