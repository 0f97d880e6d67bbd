#!/bin/sh
# kill -SEGV of a running program: it dies by the signal (status 139) and, with no file being
# read, leaves no list of last-run bad files.
. "$(dirname "$0")/lib.sh"
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0:allow_user_segv_handler=1"
export ASAN_OPTIONS
fresh
off
start
stop SEGV
[ "$STATUS" -eq 139 ] || fail "exit status $STATUS"
[ -z "$(find "$ZELK_HOME" -name LastRunCorruptFiles.log)" ] || fail "a last-run file was written"
