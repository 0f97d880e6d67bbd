#!/bin/sh
# The log of an offscreen start names the build, LibRaw, the system, the launch, the raw engine
# and that OpenGL is not available there; the raw engine's files shipped beside the program are
# copied into the product's system data folder.
. "$(dirname "$0")/lib.sh"
fresh
off
start
L=$(log)
[ -n "$L" ] || fail "no log"
for line in "Starting build: " "LibRaw: 0.20" "OS: Debian GNU/Linux 12" "Launched Standalone" "QVRaw: " \
  "OpenGL 3.3 not available: software rendering"; do
  grep -qF -- "$line" "$L" || fail "no \"$line\" in the log"
done
[ "$(stat -c %a "$L")" = 600 ] || fail "the log is not private: $(stat -c %a "$L")"
for name in cameras.xml camera_spec.jsn iso_spec.jsn; do
  copy=$(find "$ZELK_HOME" -path '*zelk-shared*' -name "$name" -type f | head -n 1)
  [ -n "$copy" ] || fail "no system copy of $name"
  cmp -s "$copy" "$(dirname "$VINTREL")/$name" || fail "the system copy of $name differs"
  [ "$(stat -c %a "$copy")" = 600 ] || fail "the system copy of $name is not private"
done
! grep -q "^$" "$L" || fail "an empty line in the log: a text ending in a line break got a second one"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
