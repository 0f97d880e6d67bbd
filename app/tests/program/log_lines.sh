#!/bin/sh
# The log of an offscreen start names the build, LibRaw, the system, the launch and that
# OpenGL is not available there.
. "$(dirname "$0")/lib.sh"
fresh
off
start
L=$(log)
[ -n "$L" ] || fail "no log"
for line in "Starting build: " "LibRaw: 0.20" "OS: Debian GNU/Linux 12" "Launched Standalone" \
  "OpenGL 3.3 not available: software rendering"; do
  grep -qF -- "$line" "$L" || fail "no \"$line\" in the log"
done
[ "$(stat -c %a "$L")" = 600 ] || fail "the log is not private: $(stat -c %a "$L")"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
