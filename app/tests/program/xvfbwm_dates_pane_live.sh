#!/bin/sh
# Under an X server with a window manager, from a fresh home past the greeting: the Dates pane of
# a catalogue whose one photo has no capture date; three photos taken in May, June and December
# 2021 copied into the catalogued folder while the program runs, then three of May, June and
# December 2019 imported from a card (File > Import from Device...). Their years, months and days
# are made then, each counting its one photo (each year three, the root seven), and a click on
# each new month's and day's row shows exactly its photo in the grid. Screens in
# <build>/screenshots/dates_pane_live/ (months.png and imported.png to review).
. "$(dirname "$0")/lib.sh"
catalogued_photos dates_pane_live 1 96x64
"$QS" set BrowseDateAlbumsPaneExpanded true --as bool >/dev/null || fail "qvsettings BrowseDateAlbumsPaneExpanded"
command -v exiftool >/dev/null || fail "no exiftool (package libimage-exiftool-perl)"
mkdir -p "$T/new" || fail "cannot make the new photos' folder"
coloured_photos "$T/new" 3 96x64
exiftool -q -overwrite_original -DateTimeOriginal="2021:05:04 10:00:00" "$T/new/p1.jpg" &&
  exiftool -q -overwrite_original -DateTimeOriginal="2021:06:15 10:00:00" "$T/new/p2.jpg" &&
  exiftool -q -overwrite_original -DateTimeOriginal="2021:12:24 10:00:00" "$T/new/p3.jpg" || fail "exiftool"
for n in 1 2 3; do mv "$T/new/p$n.jpg" "$T/new/d$n.jpg" || fail "mv"; done
# The card (ZELK_TEST_VOLUMES) with the three of 2019.
CARD="$T/card"
mkdir -p "$CARD/DCIM/100TEST" || fail "cannot make the card"
for day in 1:05:04 2:06:15 3:12:24; do
  cp "$T/new/d${day%%:*}.jpg" "$CARD/DCIM/100TEST/c${day%%:*}.jpg" &&
    exiftool -q -overwrite_original -DateTimeOriginal="2019:${day#*:} 10:00:00" "$CARD/DCIM/100TEST/c${day%%:*}.jpg" ||
    fail "the card's c${day%%:*}.jpg"
done
ZELK_TEST_VOLUMES="$CARD"
export ZELK_TEST_VOLUMES
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "dates: scan done 0 dates " 120
wait_trace "dates: row 0 1 " 60

# rows_now: the newest traced rows as "DEPTH COUNT NAME".
rows_now() {
  rn_count=$(grep -a "dates: rows " "$T/trace" | tail -n 1 | sed 's/.*dates: rows //')
  grep -a "dates: row " "$T/trace" | tail -n "$rn_count" | sed 's/^[0-9]* //' | cut -d' ' -f3,4,9-
}
# rows_become TEXT...: waits until the newest rows are the lines given.
rows_become() {
  printf '%s\n' "$@" >"$T/want"
  rb_deadline=$(($(now_ms) + 60000))
  until rows_now >"$T/rows" && diff "$T/want" "$T/rows" >/dev/null; do
    kill -0 "$P" 2>/dev/null || fail "the program ended"
    [ "$(now_ms)" -lt "$rb_deadline" ] || fail "the rows are $(tr '\n' '/' <"$T/rows"), not $(tr '\n' '/' <"$T/want")"
    sleep 0.1
  done
}
# first_row DEPTH NAME: ROW_X ROW_Y the middle of the first row NAME at DEPTH among the newest
# rows (the newest year's month before an older one's of that name).
first_row() {
  fr_count=$(grep -a "dates: rows " "$T/trace" | tail -n 1 | sed 's/.*dates: rows //')
  fr_line=$(grep -a "dates: row " "$T/trace" | tail -n "$fr_count" | grep -a " row $1 [0-9]* [0-9-]* [0-9-]* [0-9]* [0-9]* $2\$" |
    head -n 1)
  [ -n "$fr_line" ] || fail "no row $2 at depth $1 among the newest rows"
  set -- ${fr_line#*"dates: row "}
  ROW_X=$(($3 + $5 / 2))
  ROW_Y=$(($4 + $6 / 2))
}
# open_row DEPTH NAME N: a click on the row shows its N photos in the grid, the names in $T/cells;
# Right opens its branch (a year's or a month's).
open_row() {
  first_row "$1" "$2"
  trace_mark
  xdotool mousemove --sync "$ROW_X" "$ROW_Y" click 1 || fail "xdotool click $2"
  wait_trace_after "$MARK" "browse: grid filled $3" 60
  cells_since_mark "$3"
  [ "$1" -lt 3 ] || return 0
  trace_mark
  xdotool key Right || fail "xdotool Right on $2"
  wait_trace_after "$MARK" "dates: rows " 60
}

# The card's three imported: 2019 and its months and days, one photo each.
import_open card
wait_trace_after "$MARK" "import: grid card 3 items 3 checked" 30
trace_mark
click_traced "import: button Import"
wait_trace_after "$MARK" "import: ended 0 3 imported 0 errors" 180
rows_become "0 4 Date" "1 3 2019"
open_row 1 2019 3
rows_become "0 4 Date" "1 3 2019" "2 1 May" "2 1 June" "2 1 December"
for month in May:4:c1 June:15:c2 December:24:c3; do
  name=${month%%:*} rest=${month#*:}
  open_row 2 "$name" 1
  [ "$(cat "$T/cells")" = "${rest#*:}.jpg" ] || fail "2019's $name's cells: $(cat "$T/cells")"
  open_row 3 "${rest%%:*}" 1
  [ "$(cat "$T/cells")" = "${rest#*:}.jpg" ] || fail "2019's ${rest%%:*} of $name's cells: $(cat "$T/cells")"
done
screenshot dates_pane_live/imported >/dev/null

# The three dated photos arrive while the program runs.
trace_mark
for n in 1 2 3; do cp "$T/new/d$n.jpg" "$P0/d$n.jpg" || fail "cp d$n.jpg"; done
rows_become "0 7 Date" "1 3 2021" "1 3 2019" "2 1 May" "3 1 4" "2 1 June" "3 1 15" "2 1 December" "3 1 24"
open_row 1 2021 3
rows_become "0 7 Date" "1 3 2021" "2 1 May" "2 1 June" "2 1 December" "1 3 2019" "2 1 May" "3 1 4" "2 1 June" \
  "3 1 15" "2 1 December" "3 1 24"
screenshot dates_pane_live/months >/dev/null
for month in May:4:d1 June:15:d2 December:24:d3; do
  name=${month%%:*} rest=${month#*:}
  open_row 2 "$name" 1
  [ "$(cat "$T/cells")" = "${rest#*:}.jpg" ] || fail "$name's cells: $(cat "$T/cells")"
  open_row 3 "${rest%%:*}" 1
  [ "$(cat "$T/cells")" = "${rest#*:}.jpg" ] || fail "the ${rest%%:*} of $name's cells: $(cat "$T/cells")"
done
screenshot dates_pane_live/days >/dev/null

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
