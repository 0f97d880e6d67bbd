#!/bin/sh
# Under an X server with a window manager: a raw and the layered photo the edit module made of it
# with a second layer. With the Presets tab open, a click on the layered photo's cell shows the
# notice that presets go to its layers and previews nothing; a click on the raw previews the raw
# and the notice goes. Screens in <build>/screenshots/preset_notice/.
. "$(dirname "$0")/lib.sh"
browse_fresh
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
HMDOC=${HMDOC:-$(dirname "$VINTREL")/../tools/hmdoc/hmdoc}
[ -x "$HMDOC" ] || fail "no $HMDOC (build hmdoc)"
SHOTS=$SCREENSHOTS/preset_notice
rm -rf "$SHOTS" && mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$P0/c.dng" --size 600x400 --fill chart >/dev/null || fail "dnggen"
# The edit module's save of the raw with a second layer: c.qvphoto of two layers, counted so.
"$HMDOC" edit-session "$P0/c.dng" --add-layer "$P0/c.dng" --leave >/dev/null || fail "edit-session --add-layer"
[ -f "$P0/c.qvphoto" ] || fail "no layered photo"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "window: left tab Presets " 30
box_centre "$(last_line "window: left tab Presets ")" 6
xdotool mousemove "$X" "$Y" click 1
# pick NAME PATTERN SHOT: a click on NAME's cell, then the preset browser's first follow-up after
# the click's selection must match PATTERN; the screen is kept as SHOT. (A follow-up of the
# start's own photo may still arrive between the click and its selection on a loaded machine.)
pick() {
  grid_cell "$1"
  trace_mark
  xdotool mousemove "$X" "$Y" click 1
  wait_trace_after "$MARK" "browse: selection 1 of 2" 30
  selected=$(awk -v m="$MARK" 'NR > m && / browse: selection 1 of 2$/ { print NR; exit }' "$T/trace")
  wait_trace_after "$selected" "browse: preset browser " 30
  follow=$(awk -v s="$selected" 'NR > s && / browse: preset browser / { print; exit }' "$T/trace")
  echo "$follow" | grep -qE " browse: preset browser $2$" || fail "after $1: $follow"
  sleep 0.3
  shot "$3" >/dev/null
}
# The layered photo: the notice, no preview; the raw after it: previewed, the notice gone.
pick c.qvphoto "none notice 1" notice
pick c.dng "[0-9a-f-]{36} notice 0" plain
stop
[ "$STATUS" = 0 ] || fail "exit status $STATUS"
echo "notice and preview follow the selection"
