#!/bin/sh
# Under an X server with a window manager, on one display: the second window as a fresh home has
# it. Six photos in a catalogued Pictures; a click selects p1 and F12 shows the second window,
# maximised over the main one as its placement rules give on one screen. Its title says it is the
# second window (the main window's does not), and the trace's frame ("secondary: shown", then
# "secondary: geometry" as the window manager moves or grows it) is the one the X server maps
# (xwininfo), within 2 pixels. The screens are kept in <build>/screenshots/browse_second_window/.
. "$(dirname "$0")/lib.sh"
catalogued_photos browse_second_window 6 1200x800

# traced: the newest frame the trace gives the second window (X Y W H).
traced() {
  grep -E " secondary: (shown|geometry) " "$T/trace" | tail -n 1 |
    awk '{ for (i = 1; i <= NF; i++) if ($i == "shown" || $i == "geometry") { print $(i + 1), $(i + 2), $(i + 3), $(i + 4); exit } }'
}
close() { [ $(($1 - $2)) -le 2 ] && [ $(($2 - $1)) -le 2 ]; }

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
main=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$main" 2>/dev/null
grid_cell p1.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click"
wait_trace "browse: selection 1 of 6" 30

xdotool key F12 || fail "xdotool F12"
wait_trace "secondary: shown" 30
second=$(wait_window 30 --onlyvisible --pid "$P" --name 'Second Window') || fail "no window titled as the second window"
title=$(xdotool getwindowname "$second")
main_title=$(xdotool getwindowname "$main")
case "$main_title" in *"Second Window"*) fail "the main window's title says second window: $main_title" ;; esac
[ "$title" != "$main_title" ] || fail "both windows are titled \"$title\""
# The window manager may grow it after it is shown: the trace follows until both agree.
deadline=$(($(now_ms) + 10000))
while :; do
  set -- $(traced) $(window_frame "$second")
  if [ $# -eq 8 ] && close "$1" "$5" && close "$2" "$6" && close "$3" "$7" && close "$4" "$8"; then break; fi
  [ "$(now_ms)" -lt "$deadline" ] || fail "the trace says $1 $2 $3 $4 for the second window, the X server $5 $6 $7 $8"
  sleep 0.1
done
# Maximised on the one screen (1920 x 1080 less its title bar).
[ "$7" -ge 1900 ] && [ "$8" -ge 1000 ] || fail "the second window is not maximised: $7 x $8"
echo "second window \"$title\": traced $1 $2 $3 $4, mapped $5 $6 $7 $8"
shot 01_second_window >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
