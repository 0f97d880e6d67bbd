#!/bin/sh
# Under an X server with a window manager: the Keywords pane. Four photos in a catalogued Pictures,
# two carrying "Places|Europe", one "Loose", and "Travel" known to the catalogue but carried by
# none. The pane lists every keyword with the number of the folder's photos that carry it; with
# every photo selected (Ctrl+A) "Places|Europe" is partly ticked and "Travel" unticked; a click
# on Travel's check (the multi-photo question answered OK) tags all four (qvcatalog keywords),
# Ctrl+Z untags them; the header's settings button, "Add Keyword...", "Rome" typed and Apply add
# the keyword and give it to the four; "Export Keywords..." writes the tab-indented list, "Import
# Keywords..." reads one back; a right click on Travel, "Edit Keyword..." and a new name rename it
# on every photo; "Delete Keyword..." and Delete take Rome from the catalogue and its photos, and
# Ctrl+Z gives it back. The screens are kept in <build>/screenshots/keywords_pane/.
. "$(dirname "$0")/lib.sh"
# keyword_listed PATTERN / keyword_gone PATTERN: waits (at most 60 s) until the catalogue tool's
# keyword list holds, or no longer holds, PATTERN: the program's commit may reach the file a little
# after the command's trace line.
keyword_listed() {
  kl_deadline=$(($(now_ms) + 60000))
  until "$QC" keywords | grep -q "$1"; do
    [ "$(now_ms)" -lt "$kl_deadline" ] || return 1
    sleep 0.2
  done
}
keyword_gone() {
  kg_deadline=$(($(now_ms) + 60000))
  while "$QC" keywords | grep -q "$1"; do
    [ "$(now_ms)" -lt "$kg_deadline" ] || return 1
    sleep 0.2
  done
}
catalogued_photos keywords_pane 4 320x240
"$QC" keyword add --keyword "Places|Europe" "$P0/p1.jpg" "$P0/p2.jpg" >/dev/null || fail "qvcatalog keyword add"
"$QC" keyword add --keyword Loose "$P0/p3.jpg" >/dev/null || fail "qvcatalog keyword add Loose"
"$QC" keyword add --keyword Travel "$P0/p4.jpg" >/dev/null || fail "qvcatalog keyword add Travel"
"$QC" keyword remove --keyword Travel "$P0/p4.jpg" >/dev/null || fail "qvcatalog keyword remove Travel"
# The pane open, as the user left it, with "Places" unfolded.
"$QS" set BrowseKeywordsPaneExpanded true --as bool KeywordsPaneState '{"expanded":["Places"]}' --as bytes \
  >/dev/null || fail "qvsettings: the keywords pane open"

# row_of PATH: the last traced row of PATH: its STATE, COUNT and the middle X Y of its check.
row_of() {
  row_seen "$1" || fail "no row of $1 traced"
}
# row_seen PATH: row_of without failing: false while no row of PATH is traced.
row_seen() {
  ro_line=$(grep -F -- "keywords: row " "$T/trace" | grep -- " $1\$" | tail -n 1)
  [ -n "$ro_line" ] || return 1
  set -- $ro_line
  STATE=$5
  COUNT=$6
  X=$(($7 + $9 / 2))
  Y=$(($8 + ${10} / 2))
}
# wait_row PATH STATE: waits for a newer row trace of PATH in STATE.
wait_row_state() {
  wr_deadline=$(($(now_ms) + 60000))
  while :; do
    STATE=
    COUNT=
    row_seen "$1" && [ "$STATE" = "$2" ] && return 0
    kill -0 "$P" 2>/dev/null || fail "the program ended"
    if [ "$(now_ms)" -ge "$wr_deadline" ]; then
      shot 99_failed
      fail "$1 never $2 (last: $STATE $COUNT; catalogue: $("$QC" keywords | tr "\n" " "))"
    fi
    sleep 0.05
  done
}

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
wait_trace "keywords: row 1 " 60
row_of "Places|Europe"
[ "$COUNT" = 2 ] || fail "Places|Europe counts $COUNT photos, not 2"
row_of Loose
[ "$COUNT" = 1 ] || fail "Loose counts $COUNT photos, not 1"
shot 01_counts

# Every photo selected: the marks follow.
n=$(count_lines "browse: selection ")
xdotool key ctrl+a || fail "xdotool ctrl+a"
wait_more "$n" "browse: selection "
last_line "browse: selection " | grep -q "selection 4 of 4" || fail "ctrl+a: $(last_line 'browse: selection ')"
wait_row_state "Places|Europe" some
row_of Travel
[ "$STATE" = none ] || fail "Travel is $STATE before the click"
shot 02_all_selected

# A click on Travel's check tags all four after the multi-photo question.
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the check"
question=$(wait_window 60 --onlyvisible --pid "$P" --name 'Edit Metadata') || fail "no multi-photo question"
shot 03_question
xdotool windowactivate --sync "$question" key Return 2>/dev/null || fail "answering the question"
wait_row_state Travel all
shot 04_tagged
"$QC" keywords | grep -q '"count":4,"keyword":"Travel"\|"keyword":"Travel".*"count":4\|"count":4.*"keyword":"Travel"' ||
  fail "Travel is not on four photos: $("$QC" keywords)"

# Ctrl+Z takes it back.
xdotool windowactivate --sync "$win" key ctrl+z 2>/dev/null || fail "xdotool ctrl+z"
wait_row_state Travel none
shot 05_undone
"$QC" keywords | grep -F '"Travel"' | grep -q '"count":0' || fail "Travel still on photos: $("$QC" keywords)"

# The settings button's menu: "Add Keyword..." (its first entry) opens the dialog; "Rome" and
# Apply make the keyword and give it to the selected photos.
line=$(last_line "keywords: settings ")
[ -n "$line" ] || fail "the settings button's place is not traced"
set -- $line
n=$(windows_shown)
xdotool mousemove --sync $(($4 + $6 / 2)) $(($5 + $7 / 2)) click 1 || fail "xdotool click on the settings button"
wait_windows_more "$n"
shot 06_settings_menu
xdotool key Down Return || fail "choosing Add Keyword..."
dialog=$(wait_window 60 --onlyvisible --pid "$P" --name 'Add Keyword') || fail "no Add Keyword dialog"
xdotool windowactivate --sync "$dialog" type --delay 20 Rome 2>/dev/null || fail "typing the keyword"
shot 07_add_keyword
xdotool key Return || fail "Apply"
wait_row_state Rome all
shot 08_added
"$QC" keywords | grep -F '"Rome"' | grep -q '"count":4' || fail "Rome is not on four photos: $("$QC" keywords)"

# settings_entry N TITLE: the settings menu's Nth entry chosen, its file dialog TITLE waited for
# and the file name field given $2's path, then Return.
settings_entry() {
  line=$(last_line "keywords: settings ")
  set -- $line "$1" "$2" "$3"
  n=$(windows_shown)
  xdotool mousemove --sync $(($4 + $6 / 2)) $(($5 + $7 / 2)) click 1 || fail "xdotool click on the settings button"
  wait_windows_more "$n"
  se_i=0
  while [ "$se_i" -lt "$8" ]; do
    xdotool key Down || fail "xdotool Down"
    se_i=$((se_i + 1))
  done
  xdotool key Return || fail "choosing entry $8"
  se_dialog=$(wait_window 60 --onlyvisible --pid "$P" --name "$9") || fail "no $9 dialog"
  xdotool windowactivate --sync "$se_dialog" key ctrl+a type --delay 10 "${10}" 2>/dev/null || fail "typing ${10}"
  xdotool key Return || fail "Return in $9"
}
settings_entry 2 "Export Keywords" "$T/list.txt"
wait_deadline=$(($(now_ms) + 60000))
until [ -s "$T/list.txt" ]; do
  [ "$(now_ms)" -lt "$wait_deadline" ] || fail "no exported list"
  sleep 0.05
done
printf 'Loose\r\nPlaces\r\nPlaces\r\n\tEurope\r\nRome\r\nTravel\r\n' >"$T/expected.txt"
cmp -s "$T/list.txt" "$T/expected.txt" || fail "the exported list: $(od -c "$T/list.txt" | head -n 5)"
printf 'Venice\r\n\tRialto\r\n' >"$T/import.txt"
settings_entry 3 "Import Keywords" "$T/import.txt"
wait_row_state Venice none
shot 09_imported
"$QC" keywords | grep -q '"keyword":"Venice|Rialto"' || fail "Venice|Rialto not imported: $("$QC" keywords)"

# A click on Travel's name selects its row; a right click there, "Edit Keyword..." (the fourth
# entry), "Journeys" and OK rename it.
row_of Travel
xdotool mousemove --sync $((X + 40)) "$Y" click 1 || fail "xdotool click on Travel"
n=$(windows_shown)
xdotool click 3 || fail "xdotool right click on Travel"
wait_windows_more "$n"
shot 10_context_menu
xdotool key Down Down Down Down Return || fail "choosing Edit Keyword..."
dialog=$(wait_window 60 --onlyvisible --pid "$P" --name 'Edit Keyword') || fail "no Edit Keyword dialog"
n=$(count_lines "keywords: command rename ")
xdotool windowactivate --sync "$dialog" type --delay 10 Journeys 2>/dev/null || fail "typing the new name"
xdotool key Return || fail "OK"
wait_more "$n" "keywords: command rename "
wait_row_state Journeys none
shot 11_renamed
keyword_listed '"keyword":"Journeys"' || fail "Journeys not in the catalogue: $("$QC" keywords)"
keyword_gone '"keyword":"Travel"' || fail "Travel still in the catalogue: $("$QC" keywords)"

# Rome's row selected, "Delete Keyword..." (the fifth entry), the question's Delete: Rome leaves
# the catalogue and its four photos; Ctrl+Z gives it back to them.
row_of Rome
xdotool mousemove --sync $((X + 40)) "$Y" click 1 || fail "xdotool click on Rome"
n=$(windows_shown)
xdotool click 3 || fail "xdotool right click on Rome"
wait_windows_more "$n"
xdotool key Down Down Down Down Down Return || fail "choosing Delete Keyword..."
question=$(wait_window 60 --onlyvisible --pid "$P" --name 'Delete Keywords?') || fail "no delete question"
shot 12_delete_question
n=$(count_lines "keywords: command delete ")
xdotool windowactivate --sync "$question" key space 2>/dev/null || fail "pressing Delete"
wait_more "$n" "keywords: command delete "
keyword_gone '"keyword":"Rome"' || fail "Rome still in the catalogue: $("$QC" keywords)"
n=$(count_lines "keywords: command delete-undo ")
xdotool windowactivate --sync "$win" key ctrl+z 2>/dev/null || fail "xdotool ctrl+z"
wait_more "$n" "keywords: command delete-undo "
wait_row_state Rome all
shot 13_delete_undone
"$QC" keywords | grep -F '"Rome"' | grep -q '"count":4' || fail "Rome is not back on four photos: $("$QC" keywords)"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
