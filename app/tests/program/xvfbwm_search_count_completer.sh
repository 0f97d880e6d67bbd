#!/bin/sh
# Under an X server with a window manager, from a fresh home with a catalogued Pictures of six
# photos, one with the keyword "Sun" and three with "Sunset": in the search window a rule of the
# field Keyword (its count for the empty text taken first); "Sun" typed offers both keywords, and
# while that list is still open the count follows the typing (1 photo), before any Escape or
# choice. Screens in
# <build>/screenshots/search_count_completer/.
. "$(dirname "$0")/lib.sh"

catalogued_photos search_count_completer 6 160x120
"$QC" keyword add --keyword Sun "$P0/p1.jpg" >/dev/null || fail "qvcatalog keyword add Sun"
"$QC" keyword add --keyword Sunset "$P0/p2.jpg" "$P0/p3.jpg" "$P0/p4.jpg" >/dev/null || fail "qvcatalog keyword add Sunset"

keyword_rule_started
# The new field's own count (after its row is traced) comes before the typing.
MARK=$(grep -an "search: row 0 HierarchicalKeyword Is " "$T/trace" | tail -n 1 | cut -d: -f1)
wait_trace_after "$MARK" "search: count " 60

# "Sun" typed: the list of keywords opens, and the count follows while it stays open.
shown=$(windows_shown)
click_place "search: row 0 HierarchicalKeyword Is"
trace_mark
xdotool type --delay 80 Sun || fail "xdotool type"
wait_windows_more "$shown" 60
wait_trace_after "$MARK" "search: count " 30
[ "$(windows_shown)" -gt "$shown" ] || fail "the keyword list closed before the count came"
last_line "search: count " | grep -q "search: count 1 " || fail "the count with \"Sun\": $(last_line 'search: count ')"
sleep 0.5
shot 01_count_with_list >/dev/null
xdotool key Escape || fail "xdotool key"

stop
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
