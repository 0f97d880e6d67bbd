#!/bin/sh
# Under an X server with a window manager, from a fresh home, with the HDR edition running (the
# test build of the program, its edition from ZELK_TEST_HOSTCONFIG): a host catalogue's plug-in
# (conduitclient --hdr) hands over three brackets of one scene (-2, 0, +2 EV); the first use asks
# for the look (Surreal pressed), the merge opens as b0_HDR.qvphoto in the edit module, and a
# click on the traced save control writes the result where the host asked (a PSD beside the
# first file), which the client reports. The PSD holds the window the 0 EV bracket clipped with
# its stripes; the merged photo the run made is gone with its sidecars, the brackets are untouched.
# The screen is kept as <build>/screenshots/conduit_hdr/edit.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
VINTREL=$(dirname "$VINTREL")/Vintrel_test_editions
[ -x "$VINTREL" ] || fail "no test build of the program at $VINTREL"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
ZELK_TEST_HOSTCONFIG='<------,16,03,00,------>'
export ZELK_TEST_HOSTCONFIG
fresh
SHOTS=$SCREENSHOTS/conduit_hdr
rm -rf "$SHOTS"
mkdir -p "$SHOTS" "$T/photos" || fail "no folders"
conduit_home
/usr/bin/python3 "$(dirname "$0")/hdr_brackets_make.py" "$T/photos" || fail "no brackets"
sums=$(cd "$T/photos" && cksum bm2.jpg b0.jpg bp2.jpg)

start
wait_trace "light browser: page hdrPage shown" 120
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
(as_user "$CONDUITCLIENT" --product "Zelk HDR" --hdr "$T/photos/bm2.jpg" "$T/photos/b0.jpg" "$T/photos/bp2.jpg" \
  --timeout 170) >"$T/client.out" 2>&1 &
C=$!
wait_trace "conduit: job edit_single_image 3 files" 60
wait_trace "dialog: shown BRHDRChooseDlg" 60
look_line=$(grep -a "hdr: look Surreal " "$T/trace" | grep -v "Surreal Auto" | tail -n 1)
[ -n "$look_line" ] || fail "no Surreal button traced"
box_centre "${look_line#*hdr: look Surreal }" 1
xdotool mousemove --sync "$X" "$Y" click 1 || fail "cannot press Surreal"
wait_trace "hdr: saved 0 $T/photos/b0_HDR.qvphoto" 240
wait_trace "conduit: document open $T/photos/b0_HDR.qvphoto" 120
wait_trace "conduit: save button " 60
sleep 1
shot=$(shot edit)
echo "screenshot: $shot"
line=$(grep -a "conduit: save button " "$T/trace" | tail -n 1)
set -- ${line#*"conduit: save button "}
xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool click on the save control"
wait "$C"
status=$?
C=
[ "$status" = 0 ] || fail "the client exited $status: $(cat "$T/client.out")"
grep -qx "result: $T/photos/bm2.psd" "$T/client.out" || fail "the PSD is not the result: $(cat "$T/client.out")"
/usr/bin/convert "$T/photos/bm2.psd[0]" -strip "$T/result.png" 2>/dev/null || fail "the PSD does not decode"
/usr/bin/python3 - "$T/result.png" <<'PY' || fail "the result has no window stripes"
import sys
from PIL import Image
img = Image.open(sys.argv[1]).convert("L")
assert img.size == (480, 320), img.size
row = [img.getpixel((x, 110)) for x in range(290, 410)]
print("window stripes", min(row), max(row))
sys.exit(0 if max(row) - min(row) >= 12 and min(row) < 250 else 1)
PY
left=$(cd "$T/photos" && ls b0_HDR* 2>/dev/null)
[ -z "$left" ] || fail "the run's merged photo or a sidecar of it stays: $left"
[ "$(cd "$T/photos" && cksum bm2.jpg b0.jpg bp2.jpg)" = "$sums" ] || fail "a bracket changed"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
