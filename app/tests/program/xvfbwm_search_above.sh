#!/bin/sh
# Under an X server with a window manager, from a fresh home: the search window opened from the
# tool well stays above the main window when the user clicks the main window's grid: it belongs to
# that window, as a tool window does.
# Screens in <build>/screenshots/search_above/.
. "$(dirname "$0")/lib.sh"

# stacking: the window manager's list of client windows, bottom first, as decimal ids.
stacking() {
  xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g' | tr ' ' '\n' | while read -r id; do
    [ -n "$id" ] && printf '%d\n' "$id"
  done
}
# index WINDOW: its place in the stacking list (0 at the bottom), or -1.
index() { stacking | awk -v w="$1" '$1 == w { print NR - 1; found = 1 } END { if (!found) print -1 }'; }

catalogued_photos search_above 3 160x120

start
search_window_opened
SEARCH=$(wait_window 60 --onlyvisible --pid "$P" --name '^Advanced Search$') || fail "no search window"
MAIN=$(xdotool search --onlyvisible --pid "$P" --name '.' | while read -r w; do
  [ "$w" != "$SEARCH" ] && set -- $(window_frame "$w") && [ "$3" -gt 600 ] && echo "$w"
done | head -n 1)
[ -n "$MAIN" ] || fail "no main window"
owner=$(xprop -id "$SEARCH" WM_TRANSIENT_FOR | sed -n 's/.*# //p')
[ -n "$owner" ] && [ $((owner)) -eq "$MAIN" ] || fail "the search window belongs to ${owner:-no window}, not to the main window $(printf 0x%x "$MAIN")"
# The search window away from the grid's middle, so a click there lands on the main window.
xdotool windowmove --sync "$SEARCH" 0 0 || fail "xdotool windowmove"
sleep 0.5
shot 00_opened >/dev/null
set -- $(window_frame "$MAIN")
xdotool mousemove --sync $(($1 + $3 * 3 / 4)) $(($2 + $4 * 3 / 4)) click 1 || fail "xdotool click"
# The window manager has taken the click once the main window is the active one.
deadline=$(($(now_ms) + 60000))
until [ "$(xdotool getactivewindow 2>/dev/null)" = "$MAIN" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the main window never became active"
  sleep 0.2
done
s=$(index "$SEARCH")
m=$(index "$MAIN")
shot 01_main_clicked >/dev/null
[ "$s" -ge 0 ] && [ "$m" -ge 0 ] || fail "windows not in the stacking list: search $s, main $m"
[ "$s" -gt "$m" ] || fail "the search window went behind the main window (search $s, main $m)"
stop
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "search $s above main $m"
echo "ok"
