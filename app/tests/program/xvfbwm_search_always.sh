#!/bin/sh
# Under an X server with a window manager, from a fresh home with the catalogued folders Alpha
# and Beta: the search window of Alpha's photos offers "Always Search "Alpha""; with the rule
# "Filename contains p1" and the box ticked the search is saved as "Here". From Beta, choosing
# "Here" goes back to Alpha, ticks the box again and narrows Alpha's grid to p1.jpg.
# Screens in <build>/screenshots/search_always/.
. "$(dirname "$0")/lib.sh"

# always_is on|off NAME: waits until the newest traced state of "Always Search" is that.
always_is() {
  ai_deadline=$(($(now_ms) + 60000))
  until grep -a "search: always " "$T/trace" | tail -n 1 | grep -q " $1 Always Search \"$2\"\$"; do
    [ "$(now_ms)" -lt "$ai_deadline" ] || fail "Always Search is not $1 for $2: $(grep -a 'search: always ' "$T/trace" | tail -n 1)"
    sleep 0.1
  done
}
# saved_entry TEXT: the saved searches' list opened and the entry beginning with TEXT chosen.
saved_entry() {
  click_place "search: saved"
  sleep 1
  xdotool type --delay 80 "$1" || fail "xdotool type $1"
  xdotool key Return || fail "xdotool Return"
}

browse_fresh
SHOTS=$SCREENSHOTS/search_always
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
catalogue_tool
start_shoots
catalog_go "$A"

search_window_opened
wait_trace "search: field 0 " 60
always_is off Alpha
filename_rule p1
grid_filled_is 1
# The box itself, at the row's left (the row is as wide as the window).
set -- $(place "search: always")
xdotool mousemove --sync $(($1 + 8)) $(($2 + $4 / 2)) click 1 || fail "xdotool click Always Search"
always_is on Alpha
sleep 1
shot 00_always_alpha >/dev/null

# Saved as "Here" through the list's "Save New Style...".
saved_entry "Save New"
NAMER=$(wait_window 60 --onlyvisible --pid "$P" --name '^Save Search$') || fail "no naming window"
xdotool windowactivate --sync "$NAMER" 2>/dev/null || true
xdotool type --delay 60 Here || fail "xdotool type Here"
xdotool key Return || fail "xdotool Return"
ls_deadline=$(($(now_ms) + 60000))
until grep -a "search: saved " "$T/trace" | tail -n 1 | grep -q " Here\$"; do
  [ "$(now_ms)" -lt "$ls_deadline" ] || fail "the search was not saved as Here: $(grep -a 'search: saved ' "$T/trace" | tail -n 1)"
  sleep 0.1
done

# In Beta the row names Beta; choosing "Here" goes back to Alpha with the rule and the box ticked.
catalog_go "$B"
SEARCH=$(wait_window 60 --onlyvisible --pid "$P" --name '^Advanced Search$') || fail "the search window went away"
xdotool windowactivate --sync "$SEARCH" 2>/dev/null || xdotool windowraise "$SEARCH"
always_is off Beta
trace_mark
saved_entry Here
wait_trace_after "$MARK" "browse: location 1 $A" 60
always_is on Alpha
grid_filled_is 1
wait_trace_after "$MARK" "search: row 0 Name Contains " 60
grep -a "search: saved " "$T/trace" | tail -n 1 | grep -q " Here\$" || fail "Here is not the current saved search: $(grep -a 'search: saved ' "$T/trace" | tail -n 1)"
sleep 1
shot 01_back_in_alpha >/dev/null

stop
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
