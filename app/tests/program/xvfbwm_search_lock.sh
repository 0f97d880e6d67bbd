#!/bin/sh
# Under an X server with a window manager, from a fresh home with the catalogued folders Alpha
# and Beta: the search window of the current photos with the rule "Filename contains p1" narrows
# Alpha's grid to p1.jpg; with the lock ticked, going to Beta keeps the rule (the window is not
# reset and still shows it) and Beta's grid holds only its p1.jpg too.
# Screens in <build>/screenshots/search_lock/.
. "$(dirname "$0")/lib.sh"

# lock_is on|off: waits until the newest traced state of the lock is that.
lock_is() {
  li_deadline=$(($(now_ms) + 60000))
  until grep -a "search: lock " "$T/trace" | tail -n 1 | grep -q " $1\$"; do
    [ "$(now_ms)" -lt "$li_deadline" ] || fail "the lock is not $1"
    sleep 0.1
  done
}

browse_fresh
SHOTS=$SCREENSHOTS/search_lock
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
catalogue_tool
start_shoots
catalog_go "$A"

search_window_opened
wait_trace "search: field 0 " 60
wait_trace "search: lock " 60
lock_is off
filename_rule p1
# The rule narrows the grid: Alpha's p1.jpg alone (not p2.jpg, nor the folder "Day 1").
grid_filled_is 1
sleep 1
shot 00_narrowed_in_alpha >/dev/null

# Locked: going to Beta keeps the rule and the window holds it, locked.
click_place "search: lock"
lock_is on
catalog_go "$B"
settle "browse: cell "
grid_filled_is 1
! tail -n +"$((MARK + 1))" "$T/trace" | grep -aq "search: reset" || fail "the search was reset while locked"
# The window may lie under the main window after the click there: raised for the screen.
SEARCH=$(wait_window 60 --onlyvisible --pid "$P" --name '^Advanced Search$') || fail "the search window went away"
xdotool windowactivate --sync "$SEARCH" 2>/dev/null || xdotool windowraise "$SEARCH"
lock_is on
sleep 1
shot 01_locked_in_beta >/dev/null
tail -n +"$((MARK + 1))" "$T/trace" | grep -aq "search: reset" && fail "the search was reset while locked"

stop
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
