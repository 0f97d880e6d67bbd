#!/bin/sh
# Under an X server with a window manager: a layered Photoshop file (three layers) opened in the
# edit module, then SIGTERM. Leaving the module saves it as a layered photo; the notice about
# layered photos is a question for someone at the screen, so the quit neither shows it nor waits
# on it: the program ends within its usual time with status 0, the layered photo written and the
# log saying so. The screen before the quit is <build>/screenshots/edit_layered_quit.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
mkdir -p "$T/photos" || fail "cannot make the photo folder"
cp "$SRC/tests/data/psd/2layers.psd" "$T/photos/2layers.psd" || fail "no 2layers.psd"
start --PLUGIN=com.tesquali.ktz.processplugin "$T/photos/2layers.psd"
wait_trace "edit: document shown" 180
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
screenshot edit_layered_quit >/dev/null
stop_within 30 edit_layered_quit_hung "with a layered document in the edit module"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$STOP_MS" -lt 15000 ] || fail "took $STOP_MS ms to quit"
grep -qF "Saving $T/photos/2layers.psd as a layered photo at a signal's quit" "$(log)" ||
  fail "the log does not say the layered photo was saved at quit: $(tail -n 20 "$(log)")"
ls "$T/photos" | grep -qi '\.qvphoto$' || fail "no layered photo beside the file: $(ls -A "$T/photos")"
echo "quit in $STOP_MS ms: $(ls "$T/photos" | tr '\n' ' ')"
