#!/bin/sh
# Under an X server: a first start opens the browse module on the user's Pictures folder (three
# photos catalogued on the way) and shows their thumbnails in the grid, with the options bar
# (count and breadcrumbs) above it; the screen is kept as
# <build>/screenshots/browse_start.png. SIGTERM ends it with 0 and the controller's shut-down
# lines in the log, in order. A second start on the same home, its folder already catalogued,
# completes its first screen too (every visible thumbnail).
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
unset ZELK_TEST_HOSTCONFIG
# The grid draws through the raster engine; without the GLX integration the launch's OpenGL
# probe does not load the X server's GL driver, whose unloaded module LeakSanitizer reports.
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
mkdir -p "$ZELK_HOME/Pictures" || fail "cannot make Pictures"
for colour in teal orange navy; do
  /usr/bin/convert -size 640x480 "xc:$colour" "$ZELK_HOME/Pictures/$colour.jpg" || fail "no convert"
done
start
wait_trace "browse: activate end" 120
wait_trace "browse: location 1 $ZELK_HOME/Pictures" 60
wait_trace "browse: grid filled 3" 120
wait_trace "browse: thumbnails 3" 120
# The options bar is on screen above the grid: shown, of some size, its bottom edge no lower than
# the first cell's top, with the count of the three photos and a last breadcrumb "Pictures".
wait_trace "browse: options bar" 60
bar=$(grep -F "browse: options bar" "$T/trace" | head -n 1)
set -- $(echo "$bar" | awk '{ print $5, $6, $7, $8, $9 }')
[ "$1" = 1 ] || fail "the options bar is not shown: $bar"
[ "$4" -gt 0 ] && [ "$5" -gt 0 ] || fail "the options bar has no size: $bar"
cell_y=$(grep -F "browse: cell 0 " "$T/trace" | head -n 1 | awk '{ print $6 }')
[ -n "$cell_y" ] && [ $(($3 + $5)) -le "$cell_y" ] || fail "the options bar is not above the grid: $bar, cell 0 at y $cell_y"
case "$bar" in
  *"| 3 Items |"* | *"| 1 Selected - 3 Total |"*) ;;
  *) fail "the options bar's count: $bar" ;;
esac
case "$bar" in
  *" Pictures") ;;
  *) fail "the options bar's breadcrumbs do not end in Pictures: $bar" ;;
esac
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
# The launch's first open asks for the browse module already current: it is entered once, never left.
[ "$(grep -c '^[0-9]* browse: activate end' "$T/trace")" -eq 1 ] || fail "the browse module was entered more than once"
! grep -q 'browse: deactivate end' "$T/trace" || fail "the browse module was left during the launch"
screenshot browse_start >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
lines=$(grep -o 'BRController::shutdown() [A-Za-z ]*\.' "$(log)")
expected="BRController::shutdown() Stop ND Listener.
BRController::shutdown() Stop Zelk Sync Listener.
BRController::shutdown() Stop ES Listener.
BRController::shutdown() Release ND Service.
BRController::shutdown() Stop PS Listener.
BRController::shutdown() Stop Compute Queue.
BRController::shutdown() Stop Preview Bridge.
BRController::shutdown() Shutdown Grid Controller.
BRController::shutdown() Stop FS watchers."
[ "$lines" = "$expected" ] || fail "shut-down lines: $lines"
# The second launch, on the same home with more photos catalogued (by the catalogue tool) before
# it starts: nothing explores the folder, so every picture comes from the grid's own requests.
coloured_photos "$ZELK_HOME/Pictures" 40 160x120
catalogue_tool
qvcatalog=$QC
"$qvcatalog" add "$ZELK_HOME/Pictures" >/dev/null || fail "qvcatalog add"
start
wait_trace "browse: grid filled 43" 120
wait_trace "browse: first screen complete" 120
grep -qF "browse: thumbnails" "$T/trace" || fail "the second launch's first screen lacks thumbnails"
stop TERM
[ "$STATUS" -eq 0 ] || fail "second launch: exit status $STATUS"
