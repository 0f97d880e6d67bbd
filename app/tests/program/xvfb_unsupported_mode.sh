#!/bin/sh
# Under an X server: a 32-bit grey PSD (a mode the reader does not take) handed to the program at
# its start is met with the "Unsupported Color Mode" warning, not an error number, and once it is
# closed the program goes on running.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
: "${ZELK_TESTDATA:?ZELK_TESTDATA names the public test files}"
PSD="$ZELK_TESTDATA/psd/colormodes/4x4_32bit_grayscale.psd"
[ -f "$PSD" ] || fail "the public test files are not at $ZELK_TESTDATA"
fresh
cp "$PSD" "$T/float.psd" || fail "no copy of $PSD"
start "$T/float.psd"
box=$(wait_window 90 --onlyvisible --name '^Unsupported Color Mode$') || {
  screenshot unsupported_mode_missing
  fail "no Unsupported Color Mode box"
}
screenshot unsupported_mode
xdotool windowfocus --sync "$box"
xdotool key Return
deadline=$(($(now_ms) + 30000))
while [ -n "$(windows --onlyvisible --name '^Unsupported Color Mode$')" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the box stayed after Return"
  sleep 0.1
done
kill -0 "$P" 2>/dev/null || fail "the program ended with the box"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
