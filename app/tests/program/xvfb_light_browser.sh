#!/bin/sh
# Under an X server: the HDR edition (the test build of the program, which takes its edition
# from ZELK_TEST_HOSTCONFIG) starts on the light browser's "Create an HDR" page, visible; the
# screen is kept as <build>/screenshots/light_browser_hdr.png. SIGTERM ends it with 0.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
VINTREL=$(dirname "$VINTREL")/Vintrel_test_editions
[ -x "$VINTREL" ] || fail "no test build of the program at $VINTREL"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
ZELK_TEST_HOSTCONFIG='<------,16,03,00,------>'
export ZELK_TEST_HOSTCONFIG
fresh
start
wait_trace "light browser: page hdrPage shown" 120
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
screenshot light_browser_hdr >/dev/null
/usr/bin/python3 - "$SCREENSHOTS/light_browser_hdr.png" <<'PY' || fail "the screen shows no page"
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
colours = image.getcolors(maxcolors=1 << 20)
assert colours is None or len(colours) > 2, "one flat screen"
PY
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
