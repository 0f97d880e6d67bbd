#!/bin/sh
# Under an X server with a window manager, from a fresh home: photos taken on several days of two
# years show in the browse module's Dates pane as "Date" over the years (newest first), their
# months and their days, each with its photo count; a click on a day shows exactly that day's
# photos in the grid. A capture date changed by the catalogue tool moves the photo's count to its
# new day (whose albums are made), and the open day's grid lists it. The screens are kept as
# <build>/screenshots/dates_pane/{dates,day,moved}.png.
. "$(dirname "$0")/lib.sh"
catalogued_photos dates_pane 5 96x64
# p1, p2 on 7 March 2021, p3 on 8 March 2021, p4 on 2 January 2023; p5 has no capture date.
stamp() { exiftool -q -overwrite_original -DateTimeOriginal="$2" "$P0/$1" || fail "exiftool $1"; }
stamp p1.jpg "2021:03:07 10:00:00"
stamp p2.jpg "2021:03:07 11:00:00"
stamp p3.jpg "2021:03:08 09:00:00"
stamp p4.jpg "2023:01:02 12:00:00"
"$QC" add "$P0" >/dev/null || fail "qvcatalog add (dated)"
"$QS" set BrowseDateAlbumsPaneExpanded true --as bool >/dev/null || fail "qvsettings BrowseDateAlbumsPaneExpanded"
start
wait_trace "browse: first screen complete" 120
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "dates: scan done 3 dates " 120
wait_trace "dates: row 1 3 " 60

# date_row DEPTH NAME: sets ROW_X ROW_Y to the middle of the newest traced row NAME at DEPTH.
date_row() { traced_row "dates:" "$1" "$2"; }
# rows_now: the newest traced rows as "DEPTH COUNT NAME".
rows_now() {
  rn_count=$(grep -a "dates: rows " "$T/trace" | tail -n 1 | sed 's/.*dates: rows //')
  grep -a "dates: row " "$T/trace" | tail -n "$rn_count" | sed 's/^[0-9]* //' | cut -d' ' -f3,4,9-
}

# The root (every photo, p5 too) and its years, newest first, with their counts.
rows_now >"$T/rows"
printf '%s\n' "0 5 Date" "1 1 2023" "1 3 2021" | diff - "$T/rows" >/dev/null || fail "the rows: $(cat "$T/rows")"

# open_row DEPTH NAME N: a click on the row opens its photos (N of them in the grid), Right opens
# the row's branch.
open_row() {
  date_row "$1" "$2"
  trace_mark
  xdotool mousemove --sync "$ROW_X" "$ROW_Y" click 1 || fail "xdotool click $2"
  wait_trace_after "$MARK" "browse: grid filled $3" 60
  trace_mark
  xdotool key Right || fail "xdotool Right on $2"
  wait_trace_after "$MARK" "dates: rows " 60
}

# 2021 holds three photos; opened, its month March; March's days 7 (two photos) and 8 (one).
open_row 1 2021 3
open_row 2 March 3
rows_now >"$T/rows"
printf '%s\n' "0 5 Date" "1 1 2023" "1 3 2021" "2 3 March" "3 2 7" "3 1 8" | diff - "$T/rows" >/dev/null ||
  fail "the rows below March: $(cat "$T/rows")"
screenshot dates_pane/dates >/dev/null

# A click on the 7th: exactly p1 and p2.
date_row 3 7
trace_mark
xdotool mousemove --sync "$ROW_X" "$ROW_Y" click 1 || fail "xdotool click 7"
wait_trace_after "$MARK" "browse: grid filled 2" 60
cells_since_mark 2
printf '%s\n' p1.jpg p2.jpg | diff - "$T/cells" >/dev/null || fail "the 7th's cells: $(cat "$T/cells")"
screenshot dates_pane/day >/dev/null

# p3 given 7 March too (by the catalogue tool, another process): the 8th counts none, the 7th three.
trace_mark
"$QC" set --capture "2021-03-07T15:00:00" "$P0/p3.jpg" >/dev/null || fail "qvcatalog set --capture"
wait_trace_after "$MARK" "dates: row 3 3 " 60
wait_trace_after "$MARK" "dates: row 3 0 " 60
# The 7th's grid, open meanwhile, is listed again and holds p3 too.
wait_trace_after "$MARK" "browse: grid filled 3" 60
screenshot dates_pane/moved >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
