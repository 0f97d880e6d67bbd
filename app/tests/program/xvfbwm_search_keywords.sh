#!/bin/sh
# Under an X server with a window manager, from a fresh home with a catalogued Pictures whose
# photos carry the keywords "Places|Beach" and "Sun": in the search window a rule of the field
# Keyword offers the catalogue's keywords as the text is typed (any part, any case); the one
# chosen is the rule's text, and the search counts and opens the photos that carry it.
# Screens in <build>/screenshots/search_keywords/.
. "$(dirname "$0")/lib.sh"

# click_place PREFIX: a click on the middle of the newest "PREFIX X Y W H ..." of the trace.
click_place() {
  cp_line=$(grep -a -- "$1 -\{0,1\}[0-9]* -\{0,1\}[0-9]* [0-9]* [0-9]*" "$T/trace" | tail -n 1)
  [ -n "$cp_line" ] || fail "no place of \"$1\" in the trace"
  set -- ${cp_line#*"$1" }
  xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool click"
}

browse_fresh
SHOTS=$SCREENSHOTS/search_keywords
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
coloured_photos "$P0" 4 160x120
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QC" keyword add --keyword "Places|Beach" "$P0/p1.jpg" "$P0/p2.jpg" >/dev/null || fail "qvcatalog keyword add"
"$QC" keyword add --keyword Sun "$P0/p3.jpg" >/dev/null || fail "qvcatalog keyword add Sun"

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "browse: tool well Advanced Search " 60
set -- $(grep -a "browse: tool well Advanced Search " "$T/trace" | tail -n 1 | sed 's/.*browse: tool well Advanced Search //')
[ "$5" = enabled ] || fail "Advanced Search is $5 in the tool well"
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool click"
wait_trace "search: shown" 60
wait_trace "search: field 0 " 60
wait_trace "search: source " 60

# The catalogued folders, then the rule's field: Keyword.
click_place "search: source"
sleep 1
xdotool key Down Return || fail "xdotool key"
trace_mark
click_place "search: field 0"
sleep 1
xdotool type --delay 60 Keyword || fail "xdotool type"
xdotool key Return || fail "xdotool key"
wait_trace_after "$MARK" "search: row 0 HierarchicalKeyword Is " 60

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
