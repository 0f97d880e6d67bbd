#!/bin/sh
# Under an X server with a window manager, from a fresh home with a catalogued Pictures of four
# photos and two named "beach…": the tool well's "Advanced Search" opens the search window with
# its default rule (everything contains); searching the catalogued folders for "beach" counts 2
# and opens exactly those two in the grid; "Create Smart Album" keeps the search under a typed
# name (the catalogue tool lists the same two photos) and the same name typed again is refused;
# hidden and shown again, the window comes back with the last search.
# Screens in <build>/screenshots/search/.
. "$(dirname "$0")/lib.sh"

# click_button TEXT: a click on the newest traced place of the enabled window button TEXT.
click_button() {
  cb_line=$(grep -a "search: button [0-9-]* [0-9-]* [0-9]* [0-9]* enabled $1\$" "$T/trace" | tail -n 1)
  [ -n "$cb_line" ] || fail "no enabled button $1 in the trace"
  set -- ${cb_line#*"search: button "}
  xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool click"
}

browse_fresh
SHOTS=$SCREENSHOTS/search
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
coloured_photos "$P0" 2 160x120
/usr/bin/convert -size 160x120 "xc:rgb(20,90,200)" "$P0/beach1.jpg" || fail "no convert"
/usr/bin/convert -size 160x120 "xc:rgb(200,180,90)" "$P0/beach2.jpg" || fail "no convert"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QS" set BrowseSortType 4 --as int >/dev/null || fail "qvsettings BrowseSortType"

start
search_window_opened
wait_trace "search: row 0 Everything Contains " 60
wait_trace "search: source " 60
wait_trace "search: button " 60
grep -aq "search: button .* disabled Create Smart Album" "$T/trace" || fail "Create Smart Album is enabled for the current photos"

# The source: the catalogued folders (the list's second entry).
click_place "search: source"
sleep 1
xdotool key Down Return || fail "xdotool key"
wait_trace "enabled Create Smart Album" 60
# The catalogued folders lay the window out anew (the "Always Search" row goes): the rule's new place.
settle "search: row 0 "

# The rule's text: "beach", counted and opened once it settled.
trace_mark
click_place "search: row 0 Everything Contains"
xdotool type --delay 60 beach || fail "xdotool type"
# The row's settled text is traced with the row; the count of it follows.
wait_trace_after "$MARK" "search: row 0 Everything Contains" 60
trace_mark
wait_trace_after "$MARK" "search: count 2 " 60
wait_trace_after "$MARK" "search: opened 2" 60
settle "browse: cell "
shot search_window >/dev/null

# Kept as a smart album under a typed name.
trace_mark
shown=$(windows_shown)
click_button "Create Smart Album"
wait_windows_more "$shown" 60
sleep 1
xdotool type --delay 60 Beaches || fail "xdotool type"
xdotool key Return || fail "xdotool key"
wait_trace_after "$MARK" "search: smart album Beaches" 60

# The same name again: refused, the name box stays open with the reason.
trace_mark
shown=$(windows_shown)
click_button "Create Smart Album"
wait_windows_more "$shown" 60
sleep 1
named=$(windows_shown)
xdotool type --delay 60 Beaches || fail "xdotool type"
xdotool key Return || fail "xdotool key"
wait_windows_more "$named" 60
sleep 1
shot search_name_taken >/dev/null
[ "$(count_lines "search: smart album Beaches")" -eq 1 ] || fail "a second smart album of a taken name"
xdotool key Return || fail "xdotool key"
sleep 1
xdotool key Escape || fail "xdotool key"

# The window hidden and shown again from the tool well comes back with the last search.
sleep 1
trace_mark
click_place "browse: tool well Advanced Search"
# Hidden, the search is over: the grid lists the folder again.
wait_trace_after "$MARK" "browse: grid filled 4" 60
trace_mark
click_place "browse: tool well Advanced Search"
wait_trace_after "$MARK" "search: shown" 60
wait_trace_after "$MARK" "search: count 2 " 60
wait_trace_after "$MARK" "search: row 0 Everything Contains" 60
shot search_window_again >/dev/null

stop
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
"$QC" smart list Beaches --paths >"$T/smart" || fail "qvcatalog smart list: $(cat "$T/smart")"
grep -q "beach1.jpg" "$T/smart" && grep -q "beach2.jpg" "$T/smart" || fail "the smart album lists $(cat "$T/smart")"
! grep -q "/p[12].jpg" "$T/smart" || fail "the smart album lists other photos: $(cat "$T/smart")"
echo "ok"
