#!/bin/sh
# Under an X server with a window manager: three raws in the browse grid, one brightened by an
# edit. Its cell is clicked and its settings copied (Copy Settings, Ctrl+Shift+C); every photo is
# selected (Ctrl+A) and the copy pasted (Paste Settings, Ctrl+Shift+V, the part chooser accepted):
# the other two cells brighten like the edited one; undo (Ctrl+Z, the browse history keeps one
# step) takes the pasted settings away, redo (Ctrl+Shift+Z) brings them back. The selection is
# turned clockwise (Ctrl+]): every picture stands upright (2:3); undo lays them back (3:2). Each
# step's screen is kept in <build>/screenshots/settings_cmds_*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
HMDOC=${HMDOC:-$(dirname "$VINTREL")/../tools/hmdoc/hmdoc}
catalogue_tool
[ -x "$HMDOC" ] || fail "no $HMDOC (build hmdoc)"
for name in a_edited b_plain c_plain; do
  /usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$P0/$name.dng" --size 600x400 --fill chart >/dev/null ||
    fail "dnggen $name"
done
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$HMDOC" edit-session "$P0/a_edited.dng" --set ToneEnhancerExposure=1.5 --save settings >/dev/null || fail "edit-session"
# After the undo a cell may show its raw's preview or its render at the defaults (see defaults_mean).
DEFAULT_MEAN=$(defaults_mean "$P0/b_plain.dng") || exit 1
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
cells=$(grep 'browse: cell ' "$T/trace")

# measure NAME: sets A_ASPECT A_MEAN B_ASPECT B_MEAN C_ASPECT C_MEAN from a screenshot NAME.
measure() {
  m_shot=$(screenshot "$1")
  m_out=$(echo "$cells" | /usr/bin/python3 "$(dirname "$0")/cell_pictures.py" "$m_shot" a_edited.dng b_plain.dng \
    c_plain.dng) || fail "cannot measure the cells: $m_out"
  set -- $m_out
  A_ASPECT=$1 A_MEAN=$2 B_ASPECT=$3 B_MEAN=$4 C_ASPECT=$5 C_MEAN=$6
  MEASURED="a $1 $2, b $3 $4, c $5 $6"
}
# until_shown NAME SECONDS CONDITION: measures until the python CONDITION (over a_aspect, a_mean,
# b_aspect ...) holds; fails with the last measures when SECONDS pass.
until_shown() {
  us_deadline=$(($(now_ms) + $2 * 1000))
  while :; do
    measure "$1"
    if /usr/bin/python3 -c "
a_aspect, a_mean, b_aspect, b_mean, c_aspect, c_mean = $A_ASPECT, $A_MEAN, $B_ASPECT, $B_MEAN, $C_ASPECT, $C_MEAN
import sys; sys.exit(0 if ($3) else 1)"; then
      return 0
    fi
    [ "$(now_ms)" -lt "$us_deadline" ] || fail "$1: not shown in time ($MEASURED)"
    sleep 0.5
  done
}
close() { /usr/bin/python3 -c "import sys; sys.exit(0 if abs($1 - $2) <= $3 else 1)"; }

# As shot: the edited raw is brighter than the two others; all lie 3:2. A cell renewing its picture
# shows a grey stand-in of another shape, so every state below also asks for the photos' own shape.
# A plain raw's cell shows its own preview or its render at the defaults, whichever came first on a
# busy machine: the two plain cells alike, or one of them at the defaults' brightness.
until_shown settings_cmds_start 60 "a_mean > max(b_mean, c_mean) + 15 and (abs(b_mean - c_mean) < 5 or min(abs(b_mean - $DEFAULT_MEAN), abs(c_mean - $DEFAULT_MEAN)) < 8) and min(a_aspect, b_aspect, c_aspect) > 1.4"
# The plain brightness other than the defaults' (the preview's, where a cell shows it).
PLAIN_MEAN=$(/usr/bin/python3 -c "print(max(($B_MEAN, $C_MEAN), key=lambda m: abs(m - $DEFAULT_MEAN)))")
EDITED_MEAN=$A_MEAN

grid_cell a_edited.dng
xdotool mousemove "$X" "$Y" click 1 || fail "cannot click the edited cell"
xdotool key ctrl+shift+c || fail "cannot copy the settings"
xdotool key ctrl+a || fail "cannot select all"
xdotool key ctrl+shift+v || fail "cannot paste"
wait_window 30 --onlyvisible --pid "$P" --name '^Paste Settings$' >/dev/null || fail "no part chooser"
screenshot settings_cmds_chooser >/dev/null
xdotool key Return || fail "cannot accept the part chooser"
until_shown settings_cmds_pasted 90 "min(a_aspect, b_aspect, c_aspect) > 1.4 and abs(b_mean - a_mean) < 8 and abs(c_mean - a_mean) < 8"
close "$A_MEAN" "$EDITED_MEAN" 8 || fail "the edited photo changed by the paste: $MEASURED"

xdotool key ctrl+z || fail "cannot undo the paste"
until_shown settings_cmds_undo_paste 90 "all(min(abs(m - $PLAIN_MEAN), abs(m - $DEFAULT_MEAN)) < 8 for m in (b_mean, c_mean)) and a_mean > max(b_mean, c_mean) + 15"
xdotool key ctrl+shift+z || fail "cannot redo the paste"
until_shown settings_cmds_redo_paste 90 "min(a_aspect, b_aspect, c_aspect) > 1.4 and abs(b_mean - a_mean) < 8 and abs(c_mean - a_mean) < 8"

xdotool key ctrl+bracketright || fail "cannot rotate"
until_shown settings_cmds_rotated 60 "max(a_aspect, b_aspect, c_aspect) < 0.75"

xdotool key ctrl+z || fail "cannot undo"
until_shown settings_cmds_undo_rotate 60 "min(a_aspect, b_aspect, c_aspect) > 1.4"
# The pasted settings stay through the turn and its undo.
close "$B_MEAN" "$A_MEAN" 8 || fail "the paste was lost by the turn: $MEASURED"

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
