#!/bin/sh
# The launch keeps the splash up at least 2001 ms, then shows the window (OpenCV not loaded); SIGTERM
# ends it with 0.
. "$(dirname "$0")/lib.sh"
fresh
off
start
splash_end=$(trace_ms "HMApplication show splash screen end>")
finish=$(trace_ms "HMApplication did finish launching begin>")
[ $((finish - splash_end)) -ge 2001 ] || fail "splash up only $((finish - splash_end)) ms"
wait_trace " stall "
# OpenCV is loaded at its first use (a canvas fill, a sky, a layer's warp, the quick mask), not by the start.
! grep -q 'libopencv' "/proc/$P/maps" || fail "the start mapped OpenCV's libraries"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "splash $((finish - splash_end)) ms, quit $STOP_MS ms, $(grep -F ' stall ' "$T/trace")"
