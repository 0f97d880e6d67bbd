#!/bin/sh
# Under an X server with a window manager, from a fresh home: the search window opened from the
# tool well, moved and resized and left open, is open again on the next start with the same home,
# at the same place and size (the X server's frame of it within 2 pixels, the trace's
# "search: geometry" agreeing).
# Screens in <build>/screenshots/search_geometry/.
. "$(dirname "$0")/lib.sh"

close() { [ $(($1 - $2)) -le 2 ] && [ $(($2 - $1)) -le 2 ]; }
# traced: the newest "search: geometry X Y W H" of the trace.
traced() { grep -a "search: geometry " "$T/trace" | tail -n 1 | sed 's/.*search: geometry //'; }

# opened: the main window's first screen, then the tool well's Advanced Search clicked; SEARCH is
# the search window.
opened() {
  search_window_opened
  wait_trace "search: geometry " 60
  SEARCH=$(wait_window 60 --onlyvisible --pid "$P" --name '^Advanced Search$') || fail "no search window"
}

# agreed X Y W H: waits until the X server's frame of the search window and the trace's newest
# geometry are both X Y W H (within 2 pixels).
agreed() {
  ag_deadline=$(($(now_ms) + 60000))
  while :; do
    set -- "$@" $(window_frame "$SEARCH") $(traced)
    if [ $# -eq 12 ] && close "$1" "$5" && close "$2" "$6" && close "$3" "$7" && close "$4" "$8" &&
      close "$1" "$9" && close "$2" "${10}" && close "$3" "${11}" && close "$4" "${12}"; then
      return 0
    fi
    [ "$(now_ms)" -lt "$ag_deadline" ] || fail "wanted $1 $2 $3 $4; the X server has $5 $6 $7 $8, the trace ${9:-} ${10:-} ${11:-} ${12:-}"
    set -- "$1" "$2" "$3" "$4"
    sleep 0.2
  done
}

catalogued_photos search_geometry 2 160x120

start
opened
set -- $(window_frame "$SEARCH")
first="$1 $2 $3 $4"
# A place and size of its own, away from where it was first put.
xdotool windowsize --sync "$SEARCH" $(($3 + 120)) $(($4 + 90)) || fail "xdotool windowsize"
xdotool windowmove --sync "$SEARCH" 300 240 || fail "xdotool windowmove"
# The window manager's frame puts the client a little off the asked place: the X server's say.
sleep 1
set -- $(window_frame "$SEARCH")
[ "$3 $4" != "${first#* * }" ] || fail "the search window kept its size $3 x $4"
[ "$1 $2" != "${first% * *}" ] || fail "the search window stayed at $1 $2"
moved="$1 $2 $3 $4"
agreed $moved
shot 01_moved >/dev/null
stop
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# The second start with the same home: the window open again by itself, where it was left.
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_trace "search: shown" 60
wait_trace "search: geometry " 60
SEARCH=$(wait_window 60 --onlyvisible --pid "$P" --name '^Advanced Search$') || fail "no search window"
agreed $moved
shot 02_restored >/dev/null
stop
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "first $first, moved to $moved, restored there"
echo "ok"
