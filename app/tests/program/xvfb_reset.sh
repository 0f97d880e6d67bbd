#!/bin/sh
# Shift held from before the start: when the splash ends, the settings reset box (titled with the
# product name) shows before the main window and before the launch ends. Escape cancels it:
# nothing is deleted and the launch goes on.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
gl_off_when_sanitized
fresh
store="$ZELK_HOME/.local/share/Zelk/Zelk Lumora 2023/ExploreService"
mkdir -p "$store"
xdotool keydown shift
start_only
box=$(wait_window 60 --onlyvisible --name '^Zelk Lumora 2023$') || { xdotool keyup shift; fail "no reset box"; }
grep -qF "HMApplication did finish launching begin>" "$T/trace" || fail "the box came before did finish launching"
! grep -qF "HMApplication did finish launching end>" "$T/trace" || fail "the launch ended before the box"
visible=$(windows --onlyvisible --classname Vintrel) || fail "no list of the visible windows"
[ -z "$(echo "$visible" | grep -vx "$box")" ] || fail "a window besides the box is visible"
shot=$(screenshot reset-box)
[ "$(identify -format %k "$shot")" -gt 1 ] || fail "the box screenshot is one flat colour"
xdotool keyup shift
xdotool windowfocus --sync "$box"
xdotool key Escape
wait_trace "HMApplication did finish launching end>"
[ -d "$store" ] || fail "the catalogue store was deleted"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
