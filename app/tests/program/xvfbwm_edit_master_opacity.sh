#!/bin/sh
# Under an X server with a window manager: the Effects tab's overall-settings pane sets the master
# opacity of the effects. A raw whose stored settings hold an effects curves bundle that darkens
# the middle tones is opened in the edit module; on the Effects tab the overall pane's opacity,
# typed to 0 in its number field, is one settled change and shows the photo without the curves
# (brighter); 50 lies between; Ctrl+Z twice brings the darkened photo back and the pane shows 100;
# a drag of the handle to the track's left end settles near 0 and brightens the photo again. The screens are kept
# as <build>/screenshots/edit_master_opacity_*.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
HMDOC=${HMDOC:-$(dirname "$VINTREL")/../tools/hmdoc/hmdoc}
catalogue_tool
[ -x "$HMDOC" ] || fail "no $HMDOC (build hmdoc)"
command -v sqlite3 >/dev/null 2>&1 || fail "no sqlite3 (package sqlite3)"
mkdir -p "$T/photos" || fail "cannot make the folder"
F="$T/photos/curved.dng"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$F" --size 600x400 --fill chart >/dev/null || fail "dnggen"
"$QC" add "$T/photos" >/dev/null || fail "qvcatalog add"
"$HMDOC" edit-session "$F" --set ToneEnhancerExposure=0.01 --save settings >/dev/null || fail "edit-session"
DB=$(find "$ZELK_HOME" -name Settings.db -type f | head -n 1)
[ -n "$DB" ] || fail "no settings database under $ZELK_HOME"
/usr/bin/python3 "$SRC/tests/fixtures/settings_curves.py" "$DB" "%" || fail "settings_curves"

start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "view: painted generation" 60
photo_rect
until_mean edit_master_opacity_curved 60 '[ "$MEAN" -gt 2 ]'
CURVED=$MEAN

wait_trace "edit: tab Effects " 60
sleep 0.5
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
wait_trace "edit: overall opacity " 30
sleep 0.5
screenshot edit_master_opacity_tab >/dev/null

# type_opacity VALUE: the value typed into the number field at the right end of the opacity row.
type_opacity() {
  line=$(grep -a "edit: overall opacity [0-9-]* [0-9-]* [0-9]* [0-9]*\$" "$T/trace" | tail -n 1)
  set -- $(echo "$line" | sed "s/.*edit: overall opacity //") "$1"
  settled=$(grep -ac "BlendingOptionsOpacity .* settled" "$T/trace")
  xdotool mousemove --sync $(($1 + $3 - 15)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
  xdotool key ctrl+a type "$5" || fail "xdotool"
  xdotool key Return || fail "xdotool"
  to_deadline=$(($(now_ms) + 30000))
  until [ "$(grep -ac "BlendingOptionsOpacity .* settled" "$T/trace")" -gt "$settled" ]; do
    [ "$(now_ms)" -lt "$to_deadline" ] || fail "no settled opacity after typing $5"
    sleep 0.05
  done
}
type_opacity 0
grep -a "pane: input .* blending_options BlendingOptionsOpacity 0 settled" "$T/trace" >/dev/null ||
  fail "the typed 0 was not written as the master opacity: $(grep -a 'BlendingOptionsOpacity' "$T/trace" | tail -n 3)"
until_mean edit_master_opacity_zero 60 '[ "$MEAN" -gt $((CURVED + 15)) ]'
PLAIN=$MEAN
type_opacity 50
until_mean edit_master_opacity_half 60 '[ "$MEAN" -gt $((CURVED + 5)) ] && [ "$MEAN" -lt $((PLAIN - 5)) ]'

# Each settled change is one step: two undos bring the curves back whole (the view takes the keys
# after a click below the photo).
set -- $rect
xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 + 30)) click 1 || fail "xdotool"
sleep 0.3
xdotool key ctrl+z || fail "xdotool"
until_mean edit_master_opacity_undo1 60 '[ "$MEAN" -gt $((PLAIN - 3)) ]'
shown=$(grep -ac "edit: master opacity 100\$" "$T/trace")
xdotool key ctrl+z || fail "xdotool"
until_mean edit_master_opacity_undo2 60 '[ "$MEAN" -lt $((CURVED + 3)) ]'
# The pane shows the value given back.
wo_deadline=$(($(now_ms) + 30000))
until [ "$(grep -ac "edit: master opacity 100\$" "$T/trace")" -gt "$shown" ]; do
  [ "$(now_ms)" -lt "$wo_deadline" ] || fail "the pane does not show the opacity the undo gave back"
  sleep 0.05
done

# A drag of the handle to the left end of the track: one settled change near 0, the photo as
# without the curves again.
set -- $(grep -a "edit: overall opacity [0-9-]* [0-9-]* [0-9]* [0-9]*\$" "$T/trace" | tail -n 1 | sed "s/.*edit: overall opacity //")
ox=$1 oy=$2 oh=$4
handle=$(grep -a "pane: handle blendingOptionsOpacitySlider " "$T/trace" |
  awk -v top="$oy" -v bottom="$((oy + oh))" '$6 >= top && $6 <= bottom' | tail -n 1)
[ -n "$handle" ] || fail "no handle of the overall opacity slider in the trace"
set -- $handle
hx=$5 hy=$6
settled=$(grep -ac "BlendingOptionsOpacity .* settled" "$T/trace")
xdotool mousemove --sync "$hx" "$hy" mousedown 1 || fail "xdotool"
for x in $((hx - 20)) $((hx - 50)) $((hx - 80)) $((ox + 2)) $((ox - 10)); do
  xdotool mousemove --sync "$x" "$hy" || fail "xdotool"
  sleep 0.1
done
xdotool mouseup 1 || fail "xdotool"
dg_deadline=$(($(now_ms) + 30000))
until [ "$(grep -ac "BlendingOptionsOpacity .* settled" "$T/trace")" -gt "$settled" ]; do
  [ "$(now_ms)" -lt "$dg_deadline" ] || fail "the drag settled no opacity"
  sleep 0.05
done
dragged=$(grep -a "BlendingOptionsOpacity .* settled" "$T/trace" | tail -n 1 | awk '{ print $(NF - 1) }')
[ "$(echo "$dragged" | awk '{ print ($1 <= 0.1) }')" = 1 ] || fail "the drag to the left end settled at $dragged"
grep -a "BlendingOptionsOpacity .* live" "$T/trace" >/dev/null || fail "no live step during the drag"
until_mean edit_master_opacity_dragged 60 '[ "$MEAN" -gt $((PLAIN - 5)) ]'
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo ok
