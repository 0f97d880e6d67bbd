#!/bin/sh
# Under an X server: a first start opens the browse module on the user's Pictures folder (three
# photos catalogued on the way) and shows their thumbnails in the grid; the screen is kept as
# <build>/screenshots/browse_start.png. SIGTERM ends it with 0 and the controller's shut-down
# lines in the log, in order.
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
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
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
