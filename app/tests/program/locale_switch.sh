#!/bin/sh
# A start with "--german" loads Qt's German texts and the application's own, and logs the
# choice; the settings keep their language.
. "$(dirname "$0")/lib.sh"
fresh
off
start --german
L=$(log)
[ -n "$L" ] || fail "no log"
for line in "Loading Qt German language resources" "Loading zarvo German language resources"; do
  grep -qF -- "$line" "$L" || fail "no \"$line\" in the log"
done
if grep -qF -- "Translator failed to load qt translation resource." "$L"; then fail "Qt's German texts did not load"; fi
if grep -qF -- "Translator failed to load DovraLayers translation resource." "$L"; then fail "our German texts did not load"; fi
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
