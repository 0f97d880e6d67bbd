#!/bin/sh
# Under an X server with a window manager, from a fresh home past the greeting, in a debug build
# (its debug entries shown, as they are by default there): a catalogued photo opened in Resize,
# Help offers "Test Crash Report" after About (screen help_menu); clicked, the program faults on
# purpose: the log says it is the test, and the process ends by SIGSEGV through the crash handler
# rather than hanging or exiting normally. A release build has no such entry (skipped). Screens
# in <build>/screenshots/resize_crash_report/.
. "$(dirname "$0")/lib.sh"
cr_cache="$(dirname "$VINTREL")/../CMakeCache.txt"
if ! grep -q '^CMAKE_BUILD_TYPE:STRING=Debug$' "$cr_cache" 2>/dev/null; then
  echo "SKIP: the crash-report test entry is in debug builds only"
  exit 77
fi
catalogued_photos resize_crash_report 1 1200x800
grid_shown
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the cell"
resize_open

n=$(count_lines "resize: menu item Help|Test Crash Report ")
module_menu_title resize Help
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_more "$n" "resize: menu item Help|Test Crash Report " 30
last_line "resize: menu item Help|Test Crash Report " | grep -q " enabled\$" || fail "the entry is not enabled"
last_line "resize: menu item Help|About " >/dev/null || fail "no About entry"
sleep 0.3
shot help_menu >/dev/null
set -- $(last_line "resize: menu item Help|Test Crash Report " | sed "s/.*resize: menu item Help|Test Crash Report //")
LOG=$(log)
xdotool mousemove "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" click 1 || fail "xdotool"
wait_exit 60
grep -aq "resize: crash report test" "$T/trace" || fail "the trace does not say the test was asked for"
grep -aq "Crash report test from the resize module's Help menu" "$LOG" || fail "the log does not say it"
[ "$STATUS" -eq $((128 + 11)) ] || fail "the program ended with $STATUS, not by SIGSEGV"
echo "resize crash report: ended by signal $((STATUS - 128))"
