#!/bin/sh
# Under an X server with a window manager, from a fresh home with a catalogued Pictures whose
# photos carry the keywords "Places|Beach" and "Sun": in the search window a rule of the field
# Keyword offers the catalogue's keywords as the text is typed (any part, any case); the one
# chosen is the rule's text, and the search counts and opens the photos that carry it.
# Screens in <build>/screenshots/search_keywords/.
. "$(dirname "$0")/lib.sh"

catalogued_photos search_keywords 4 160x120
"$QC" keyword add --keyword "Places|Beach" "$P0/p1.jpg" "$P0/p2.jpg" >/dev/null || fail "qvcatalog keyword add"
"$QC" keyword add --keyword Sun "$P0/p3.jpg" >/dev/null || fail "qvcatalog keyword add Sun"

keyword_rule_started

# A part of the keyword in another case: the catalogue's keyword is offered.
shown=$(windows_shown)
click_place "search: row 0 HierarchicalKeyword Is"
xdotool type --delay 80 bEA || fail "xdotool type"
wait_windows_more "$shown" 60
sleep 1
shot 01_offered >/dev/null
trace_mark
xdotool key Down Return || fail "xdotool key"
wait_trace_after "$MARK" "search: count 2 " 60
wait_trace_after "$MARK" "search: opened 2" 60
settle "browse: cell "
shot 02_chosen >/dev/null

stop
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
