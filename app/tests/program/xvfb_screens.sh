#!/bin/sh
# Under an X server: the splash and then the window are drawn (screenshots with more than one
# colour, kept in <build>/screenshots), and SIGTERM ends the program with 0.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
gl_off_when_sanitized
fresh
start_only
wait_trace "HMApplication show splash screen end>"
shot=$(screenshot launch-splash)
[ "$(identify -format %k "$shot")" -gt 1 ] || fail "the splash screenshot is one flat colour"
wait_trace "HMApplication did finish launching end>"
wait_window 60 --onlyvisible --classname Vintrel >/dev/null || fail "no visible window of the program"
shot=$(screenshot launch-window)
[ "$(identify -format %k "$shot")" -gt 1 ] || fail "the window screenshot is one flat colour"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
