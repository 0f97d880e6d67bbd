#!/bin/sh
# Under an X server with a window manager, from a fresh home: the Albums pane follows the place the
# browse module shows. Opening the catalogued folder after an album leaves no album row selected;
# with more albums than the side column shows, the last one, scrolled to and clicked, is the album
# a new start opens again: its row is selected and the column scrolled to it although the column
# was left at its top. The screens are kept as
# <build>/screenshots/albums_pane_location/{folder,clicked,restored}.png.
. "$(dirname "$0")/lib.sh"
catalogued_photos albums_pane_location 3 96x64
i=1
while [ "$i" -le 45 ]; do
  "$QC" album create "$(printf 'Album %02d' "$i")" "$P0/p$((i % 3 + 1)).jpg" >/dev/null || fail "qvcatalog album create $i"
  i=$((i + 1))
done
"$QS" set BrowseAlbumsPaneExpanded true --as bool >/dev/null || fail "qvsettings BrowseAlbumsPaneExpanded"
screen_h=$(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[2] }')

# album_row NAME: sets ROW_X ROW_Y to the middle of the newest traced row of the album NAME.
album_row() { traced_row " albums:" 0 "$1"; }
# column_wheel BUTTON NAME: steps the wheel (5 down, 4 up) over the column beside the albums' rows
# until the traced row NAME lies in the upper four fifths of the screen (5), or until a step moves
# the rows no more (the column at its end: no new trace of them; NAME on the screen for 5).
column_wheel() {
  cw_n=0
  while :; do
    album_row "$2"
    if [ "$1" = 5 ] && [ "$ROW_Y" -gt 0 ] && [ "$ROW_Y" -lt $((screen_h * 4 / 5)) ]; then return 0; fi
    cw_n=$((cw_n + 1))
    [ "$cw_n" -le 60 ] || fail "the column never scrolled $2 to its place ($ROW_Y)"
    cw_before=$(count_lines " albums: rows 45")
    xdotool mousemove "$COL_X" $((screen_h / 2)) click "$1" || fail "xdotool wheel"
    # The rows are traced again once the scroll has settled (100 ms after it).
    cw_wait=0
    while [ "$(count_lines " albums: rows 45")" = "$cw_before" ]; do
      cw_wait=$((cw_wait + 1))
      if [ "$cw_wait" -gt 20 ]; then
        album_row "$2"
        [ "$1" = 4 ] || [ "$ROW_Y" -lt $((screen_h - 10)) ] || fail "the column's end leaves $2 off the screen ($ROW_Y)"
        return 0
      fi
      sleep 0.1
    done
  done
}

# shown_at NAME: sets LOC_Y, LOC_SCROLL and LOC_STATE from the newest "albums: location X Y W H
# SCROLL shown|hidden NAME" line (LOC_STATE empty without one).
shown_at() {
  sa_line=$(grep -a " albums: location [0-9-]* [0-9-]* [0-9]* [0-9]* [0-9]* [a-z]* $1\$" "$T/trace" | tail -n 1)
  LOC_STATE=
  [ -n "$sa_line" ] || return 0
  set -- ${sa_line#*" albums: location "}
  LOC_Y=$2
  LOC_SCROLL=$5
  LOC_STATE=$6
}

start
wait_trace "browse: first screen complete" 120
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace " albums: rows 45" 60
album_row "Album 01"
COL_X=$ROW_X

# A click on Album 01 selects its row; the catalogued folder opened then leaves no album row
# selected (the column at its top: the rows traced are where they are drawn).
trace_mark
xdotool mousemove --sync "$ROW_X" "$ROW_Y" click 1 || fail "xdotool click Album 01"
wait_trace_after "$MARK" "browse: grid filled 1" 60
wait_trace_after "$MARK" " albums: location " 30
shown_at "Album 01"
[ "$LOC_STATE" = shown ] || fail "Album 01's row not the place shown: $(last_line ' albums: location ')"
source_row catalog "$P0"
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click the folder"
wait_trace_after "$MARK" "browse: grid filled 3" 60
wait_trace_after "$MARK" " albums: location none" 30
screenshot albums_pane_location/folder >/dev/null

# Scrolled down to Album 45 (out of the column's view at first) and clicked: its photo in the
# grid, its row the place shown.
column_wheel 5 "Album 45"
[ "$cw_n" -ge 1 ] || fail "Album 45 was in view without a scroll: make more albums"
trace_mark
xdotool mousemove --sync "$ROW_X" "$ROW_Y" click 1 || fail "xdotool click Album 45"
wait_trace_after "$MARK" "browse: grid filled 1" 60
wait_trace_after "$MARK" " albums: location " 30
shown_at "Album 45"
[ "$LOC_STATE" = shown ] || fail "Album 45's row not in view: $(last_line ' albums: location ')"
screenshot albums_pane_location/clicked >/dev/null
# The column back at its top, Album 45 out of view again.
column_wheel 4 "Album 01"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# A new start opens Album 45 again: its row selected, the column scrolled to it.
start
wait_trace "browse: first screen complete" 120
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program after the restart"
wait_trace "browse: grid filled 1" 60
wait_trace " albums: rows 45" 60
# Selected once the albums are read, and scrolled to once the column has grown that far.
until_shown=0
while :; do
  shown_at "Album 45"
  [ "$LOC_STATE" = shown ] && break
  until_shown=$((until_shown + 1))
  [ "$until_shown" -le 100 ] || fail "Album 45's row not scrolled into view: $(last_line ' albums: location ')"
  sleep 0.1
done
[ "$LOC_SCROLL" -gt 0 ] || fail "the column was not scrolled to Album 45"
[ "$LOC_Y" -gt 0 ] && [ "$LOC_Y" -lt "$screen_h" ] || fail "Album 45's row at $LOC_Y, off the screen"
screenshot albums_pane_location/restored >/dev/null


stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
