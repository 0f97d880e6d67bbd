#!/bin/sh
# The program takes its edition from its own descriptor only: ZELK_TEST_HOSTCONFIG, which test
# binaries may read, naming an unknown product changes nothing, also in a tree built with tests.
. "$(dirname "$0")/lib.sh"
fresh
off
ZELK_TEST_HOSTCONFIG="<------,99,03,00,------>"
export ZELK_TEST_HOSTCONFIG
start
grep -qF "Launched Standalone" "$(log)" || fail "no launch in the log"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
