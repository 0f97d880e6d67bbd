#!/bin/sh
# Under an X server: a photo a second start hands over with the module id that names no module
# is taken in by the first instance as a copy (edit options not asked): the window's title
# names the product and the copy, the second start ends with 0 and the original is untouched.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
# Qt's GLX integration under Xvfb leaks 128 bytes at exit on this machine, which the sanitizer
# turns into exit status 1; this test is about documents, and draws nothing with GL.
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
qvsettings=$(dirname "$VINTREL")/../tools/qvsettings/qvsettings
"$qvsettings" set ShowDocEditOptions false --as bool >/dev/null || fail "qvsettings could not set ShowDocEditOptions"
F="$T/Bär am See.jpg"
convert -size 640x480 gradient: "$F" || fail "no fixture"
sum=$(sha256sum "$F" | cut -d' ' -f1)
start
window=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
"$VINTREL" --plugin=com.tesquali.ktz.emptyplugin "$F" >"$T/second.out" 2>"$T/second.err" ||
  fail "the second start failed: $(cat "$T/second.err")"
# The product name: the title without the active module's suffix (" - Browse").
product=$(xdotool getwindowname "$window" | sed 's/ - .*//')
deadline=$(($(now_ms) + 60000))
until xdotool getwindowname "$window" | grep -qF "Bär am See"; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the title never named the copy: $(xdotool getwindowname "$window")"
  kill -0 "$P" 2>/dev/null || fail "the program ended"
  sleep 0.1
done
title=$(xdotool getwindowname "$window")
case "$title" in
  "$product"*) ;;
  *) fail "the title \"$title\" does not start with the product name \"$product\"" ;;
esac
[ "$(sha256sum "$F" | cut -d' ' -f1)" = "$sum" ] || fail "the original changed"
[ ! -e "$T/Bär am See.psd" ] || fail "the copy was written before it was saved"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
