#!/bin/sh
# A 13-inch laptop's 1280 x 800 screen under a window manager (openbox, whose title bar is 19
# pixels high), from a truly fresh home with twelve 3000 x 2000 photos in Pictures: the Getting
# Started greeting comes first; then the main window with its frame lies inside the screen (before,
# the window kept 800 pixels and its bottom bar ran off the screen's foot); every browse control of
# the bottom bar and the left bumper is on the screen, live, and the Filter field, the size slider
# and the sort box answer clicks; while a background export ("Web steps") runs the jobs' row shows
# in the bar, on the screen. Started again with a photo in the edit module: the window again inside
# the screen, and the finishing buttons (Done, Cancel) on it. Screens in
# <build>/screenshots/window_small_screen/.
. "$(dirname "$0")/lib.sh"
if [ -z "${SMALL_SCREEN_RUN:-}" ]; then
  src=$(cd "$(dirname "$0")/../../.." && pwd)
  SMALL_SCREEN_RUN=1 XVFB_SCREEN=1280x800x24 exec "$src/scripts/with-xvfb.sh" --window-manager sh "$0"
fi
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY"
SCREEN_W=1280
SCREEN_H=800
COUNT=12
FIRST_START=1
catalogued_photos window_small_screen "$COUNT" 3000x2000
web_steps_preset 1

# frame_inside WINDOW: waits (at most 10 s: the window is fitted once the window manager has told
# its frame) until the window with its frame lies inside the screen; fails with where it lies.
frame_inside() {
  fi_deadline=$(($(now_ms) + 10000))
  while :; do
    set -- "$1" $(window_frame "$1") $(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= *//; s/,/ /g')
    # $2..$5 the client's x y w h, $6..$9 the frame's left right top bottom
    if [ $# -eq 9 ] && [ $(($2 - $6)) -ge 0 ] && [ $(($3 - $8)) -ge 0 ] &&
      [ $(($2 + $4 + $7)) -le "$SCREEN_W" ] && [ $(($3 + $5 + $9)) -le "$SCREEN_H" ]; then
      FRAME="$2 $3 $4 $5"
      return 0
    fi
    [ "$(now_ms)" -lt "$fi_deadline" ] ||
      fail "the window ($2 $3 $4 $5, frame ${6:-?} ${7:-?} ${8:-?} ${9:-?}) is not inside the ${SCREEN_W}x$SCREEN_H screen"
    sleep 0.1
  done
}
# on_screen NAME...: each control live and whole on the screen and inside the window's client area.
on_screen() {
  for os_name in "$@"; do
    browse_control "$os_name"
    [ "$CSTATE" = enabled ] || fail "the control $os_name is not live: $c_line"
    set -- "$CLEFT" "$CTOP" "$CW" "$CH" $FRAME
    [ "$1" -ge "$5" ] && [ "$2" -ge "$6" ] && [ $(($1 + $3)) -le $(($5 + $7)) ] && [ $(($2 + $4)) -le $(($6 + $8)) ] &&
      [ $(($1 + $3)) -le "$SCREEN_W" ] && [ $(($2 + $4)) -le "$SCREEN_H" ] && [ "$3" -gt 0 ] && [ "$4" -gt 0 ] ||
      fail "the control $os_name ($1 $2 $3 $4) is not inside the window ($FRAME) on the screen"
  done
}

# The greeting comes first and inside the launch; it too lies on the screen.
start_only
wait_trace "browse: activate end" 120
greeting=$(wait_window 60 --onlyvisible --name '^Getting Started$') || fail "no Getting Started greeting"
frame_inside "$greeting"
shot 01_greeting >/dev/null
xdotool windowactivate --sync "$greeting" key Escape 2>/dev/null || xdotool windowclose "$greeting"
wait_trace "HMApplication did finish launching end>" 60
wait_trace "browse: first screen complete" 120
win=$(wait_window 60 --onlyvisible --pid "$P" --name ' - Browse$') || fail "no browse window"
frame_inside "$win"
echo "browse window $FRAME"
wait_trace " browse: control filter-text " 30
# The layout after the fit, written to the trace once its events are delivered.
sleep 1
on_screen sort size-slider filter-text like reject rating-op rating label-R label-Y label-G label-B label-P \
  left-arrow right-arrow gear
shot 02_browse >/dev/null

# Clicks reach them: the Filter field narrows the grid to p1, p10, p11 and p12.
browse_control filter-text
xdotool mousemove --sync "$CX" "$CY" click 1 || fail "xdotool on the Filter field"
xdotool type --delay 60 p1
narrow_by=$(($(now_ms) + 60000))
until last_line "browse: grid filled " | grep -q "filled 4$"; do
  [ "$(now_ms)" -lt "$narrow_by" ] || fail "the Filter field did not narrow the grid: $(last_line "browse: grid filled ")"
  sleep 0.05
done
shot 03_filtered >/dev/null
xdotool key ctrl+a BackSpace
until last_line "browse: grid filled " | grep -q "filled $COUNT$"; do
  [ "$(now_ms)" -lt "$narrow_by" ] || fail "the grid did not come back: $(last_line "browse: grid filled ")"
  sleep 0.05
done
# The size slider, narrower here than on a roomy screen, still moves: pressed at its right end, bigger cells.
first_cell=$(grep -aF "browse: cell 0 " "$T/trace" | tail -n 1 | awk '{ print $7 }')
columns=$(count_lines "browse: grid columns ")
browse_control size-slider
xdotool mousemove --sync $((CLEFT + CW - 3)) "$CY" mousedown 1 mousemove --sync $((CLEFT + CW - 1)) "$CY" mouseup 1
wait_more "$columns" "browse: grid columns "
bigger=$(last_line "browse: grid columns " | sed 's/.*cell \([0-9]*\)x.*/\1/')
[ -n "$first_cell" ] && [ "$bigger" -gt "$first_cell" ] || fail "the cells did not grow: $first_cell then $bigger"

# A background export: its row shows in the bar, on the screen, beside the other controls.
export_with_preset "Web steps" "$COUNT" "window_small_screen/04_menu"
wait_trace_after "$MARK" "tasks: row Export Job 1|" 60
wait_trace_after "$MARK" " of $COUNT|Exporting " 120
sleep 1
grep -aF " browse: control job-row " "$T/trace" | tail -n 1 | grep -q " enabled$" ||
  fail "the jobs' row is not shown while the export runs: $(grep -aF " browse: control job-row " "$T/trace" | tail -n 1)"
on_screen job-row sort size-slider filter-text like reject rating label-P right-arrow
shot 05_export_running >/dev/null
wait_trace_after "$MARK" "export: done $COUNT written 0 failed" 600
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# Again, with a photo in the edit module: the window as the first start left it, inside the
# screen; the finishing buttons on it.
start --PLUGIN=com.tesquali.ktz.processplugin "$P0/p1.jpg"
wait_trace "edit: document shown" 180
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
frame_inside "$win"
echo "edit window $FRAME"
sleep 1
for button in done cancel; do
  b_line=$(last_line "window: button $button ")
  [ -n "$b_line" ] || fail "no place of the $button button in the trace"
  set -- $(echo "$b_line" | sed "s/.*window: button $button //" | awk '{ print $1, $2, $3, $4 }') $FRAME
  [ "$1" -ge "$5" ] && [ $(($1 + $3)) -le $(($5 + $7)) ] && [ $(($2 + $4)) -le $(($6 + $8)) ] &&
    [ $(($2 + $4)) -le "$SCREEN_H" ] && [ "$3" -gt 0 ] || fail "the $button button ($b_line) is not on the screen"
done
shot 06_edit >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
