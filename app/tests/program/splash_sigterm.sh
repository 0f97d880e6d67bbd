#!/bin/sh
# SIGTERM while the splash is up ends the program with 0 at once, before any window: well within a
# second on a quiet machine; the bound is generous (ten seconds) so that a machine whose every
# processor is busy does not fail it.
. "$(dirname "$0")/lib.sh"
# The sanitizer's leak scan at exit is not part of the quit being timed.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export ASAN_OPTIONS
fresh
off
start_only
wait_trace "HMApplication show splash screen end>"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$STOP_MS" -lt 10000 ] || fail "took $STOP_MS ms to quit"
! grep -qF "did finish launching" "$T/trace" || fail "the launch went on"
