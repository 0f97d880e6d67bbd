#!/bin/sh
# Under an X server: the main window is at least 1280 x 800 and drawn in more than one colour
# (screenshot main-window in <build>/screenshots), the log names every stand-in the start-up
# started, and SIGTERM ends the program with 0.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
gl_off_when_sanitized
fresh
start
window=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
size=$(xwininfo -id "$window")
width=$(echo "$size" | awk '/Width:/ { print $2 }')
height=$(echo "$size" | awk '/Height:/ { print $2 }')
[ "$width" -ge 1280 ] && [ "$height" -ge 800 ] || fail "window is ${width}x${height}"
shot=$(screenshot main-window)
[ "$(identify -format %k "$shot")" -gt 16 ] || fail "the window screenshot has hardly any colours"
for name in PCStackCtrlr GDStackCtrlr QVQtNetwork HMExportMgr HMBatchMgr QVExportCacheMgr; do
  grep -qF "$name started (stand-in)" "$(log)" || fail "no start line of $name"
done
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
