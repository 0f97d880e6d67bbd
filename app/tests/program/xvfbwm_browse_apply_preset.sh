#!/bin/sh
# Under an X server with a window manager: two plain raws in the browse grid and a preset
# "Bright" in the preset store (the settings of a third raw brightened by an edit, kept as a
# preset). Every photo is selected (Ctrl+A) and the preset picked from Settings > Apply Preset,
# reached with the keyboard from the menu bar: both cells brighten; undo (Ctrl+Z) gives both
# their plain look back, redo (Ctrl+Shift+Z) the preset's. Settings > Apply Preset > Reset
# Settings, confirmed, takes the settings away again (each cell the raw's preview or its render at
# the defaults). Each step's screen is kept in
# <build>/screenshots/apply_preset_*.png.
. "$(dirname "$0")/lib.sh"
charts_catalogued b_plain c_plain
bright_preset_store
[ "$(sqlite3 "$DB" "SELECT count(*) FROM photo_settings WHERE usage = 3")" = 1 ] || fail "the preset is not stored"
DEFAULT_MEAN=$(defaults_mean "$P0/b_plain.dng") || exit 1
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
# The cells' places are traced just after the first screen (each as it is laid out): both are
# waited for, and each measure reads the newest.
cells_deadline=$(($(now_ms) + 60000))
until [ "$(grep -cE " browse: cell [0-9]+ -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ .*/[bc]_plain\.dng$" "$T/trace")" -ge 2 ]; do
  [ "$(now_ms)" -lt "$cells_deadline" ] || fail "the two cells were not traced in time"
  sleep 0.05
done

# measure NAME: sets B_ASPECT B_MEAN C_ASPECT C_MEAN from a screenshot NAME.
measure() {
  cells=$(grep -E " browse: cell [0-9]+ -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ " "$T/trace")
  m_shot=$(screenshot "$1")
  m_out=$(echo "$cells" | /usr/bin/python3 "$(dirname "$0")/cell_pictures.py" "$m_shot" b_plain.dng c_plain.dng) ||
    fail "cannot measure the cells: $m_out"
  set -- $m_out
  B_ASPECT=$1 B_MEAN=$2 C_ASPECT=$3 C_MEAN=$4
  MEASURED="b $1 $2, c $3 $4"
}
# until_shown NAME SECONDS CONDITION: measures until the python CONDITION (over b_aspect, b_mean,
# c_aspect, c_mean) holds; fails with the last measures when SECONDS pass.
until_shown() {
  us_deadline=$(($(now_ms) + $2 * 1000))
  while :; do
    measure "$1"
    if /usr/bin/python3 -c "
b_aspect, b_mean, c_aspect, c_mean = $B_ASPECT, $B_MEAN, $C_ASPECT, $C_MEAN
import sys; sys.exit(0 if ($3) else 1)"; then
      return 0
    fi
    [ "$(now_ms)" -lt "$us_deadline" ] || fail "$1: not shown in time ($MEASURED)"
    sleep 0.5
  done
}
# open_presets: the Settings menu's Apply Preset submenu, with the keyboard at a typist's pace: Alt
# puts the focus on the menu bar's first menu (File), Right walks to Settings (File, Edit, Album,
# Photo, Settings), Down opens it, Up goes round to its last entry (the submenu) and Right opens that.
open_presets() {
  xdotool key --delay 150 alt Right Right Right Right Down || fail "cannot open the Settings menu"
  screenshot apply_preset_settings_menu >/dev/null
  xdotool key --delay 150 Up Right || fail "cannot open Apply Preset"
  screenshot "$1" >/dev/null
}

until_shown apply_preset_start 60 "min(b_aspect, c_aspect) > 1.4 and abs(b_mean - c_mean) < 5"
PLAIN_MEAN=$B_MEAN

grid_cell b_plain.dng
xdotool mousemove "$X" "$Y" click 1 || fail "cannot click a cell"
xdotool key ctrl+a || fail "cannot select all"
open_presets apply_preset_menu
# The submenu's first entry is the preset.
xdotool key Return || fail "cannot pick the preset"
until_shown apply_preset_applied 90 "min(b_aspect, c_aspect) > 1.4 and b_mean > $PLAIN_MEAN + 15 and c_mean > $PLAIN_MEAN + 15"
BRIGHT_MEAN=$B_MEAN

key_traced ctrl+z "browse: undo "
until_shown apply_preset_undo 90 "min(b_aspect, c_aspect) > 1.4 and all(min(abs(m - $PLAIN_MEAN), abs(m - $DEFAULT_MEAN)) < 8 for m in (b_mean, c_mean))"
key_traced ctrl+shift+z "browse: redo "
until_shown apply_preset_redo 90 "min(b_aspect, c_aspect) > 1.4 and abs(b_mean - $BRIGHT_MEAN) < 8 and abs(c_mean - $BRIGHT_MEAN) < 8"

# Reset Settings, the submenu's last entry, asks first.
open_presets apply_preset_menu_reset
xdotool key Up Return || fail "cannot pick Reset Settings"
wait_window 30 --onlyvisible --pid "$P" --name '^Reset All$' >/dev/null || fail "no question before the reset"
screenshot apply_preset_reset_question >/dev/null
xdotool key Return || fail "cannot confirm the reset"
until_shown apply_preset_reset 90 "min(b_aspect, c_aspect) > 1.4 and all(min(abs(m - $PLAIN_MEAN), abs(m - $DEFAULT_MEAN)) < 8 for m in (b_mean, c_mean))"

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
