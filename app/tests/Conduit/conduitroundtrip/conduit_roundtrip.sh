#!/bin/sh
# A host catalogue's plug-in (conduitclient) hands one photo to Vintrel under an X server with a
# window manager, from a fresh home that has met the greeting, as an unprivileged user:
#   1. Vintrel not running: the client starts it (as the product table places it), the photo opens
#      in the edit module, a click on the traced save control writes it, the client prints the save
#      path and the one file written (it decodes, written after the request) and exits 0, and
#      Vintrel quits by itself.
#   2. Vintrel running: "qvtool request" answers check_conduit_status with app_ready_to_run 1 and is
#      refused without the token; a second edit round trip leaves Vintrel running.
#   3. Two photos sent as layers, "Add as Layer" answered, open as one document of two layers (kept as
#      <build>/screenshots/conduit_layers.png); after the save the client reports the PSD beside the
#      first photo, which decodes, and both photos are untouched.
#   4. "open_browse" with a folder of the host's asks once whether to catalogue it (the box kept as
#      <build>/screenshots/conduit_open_browse.png); after Yes the folder is a catalogued source.
# The screen with the photo in the edit module is kept as <build>/screenshots/conduit_roundtrip.png.
. "${ZELK_SOURCE_DIR:-$(dirname "$0")/../../../..}/app/tests/program/lib.sh"
: "${CONDUITCLIENT:?CONDUITCLIENT names the client}"
: "${QVTOOL:?QVTOOL names qvtool}"
QT_XCB_GL_INTEGRATION=none
DBUS_SESSION_BUS_ADDRESS=disabled:
export QT_XCB_GL_INTEGRATION DBUS_SESSION_BUS_ADDRESS
fail() {
  echo "FAIL: $*" >&2
  for f in client.out app.args; do
    [ -n "${T:-}" ] && [ -f "$T/$f" ] && { echo "--- $f" >&2; cat "$T/$f" >&2; }
  done
  [ -n "${T:-}" ] && [ -f "$T/trace" ] && { echo "--- trace" >&2; grep -v '^[0-9]* \(browse\|sources\|navigator\|stall\)' "$T/trace" | tail -n 200 >&2; }
  exit 1
}
fresh
# The preference to leave the window open after a host's job is on by default (the window is then
# minimised); this user has turned it off, so Vintrel quits when the plug-in started it.
"$(dirname "$VINTREL")/../tools/qvsettings/qvsettings" set LeaveOpenAfterConduitCompletes false --as bool >/dev/null ||
  fail "qvsettings: leave open off"
conduit_home

# The application as the product table places it, with the trace on; it records its arguments.
APP="$ZELK_HOME/opt/Zelk Lumora 2023/Zelk Lumora 2023.app"
mkdir -p "$(dirname "$APP")" || fail "no applications folder"
cat >"$APP" <<WRAP || fail "no application"
#!/bin/sh
printf '%s\n' "\$\$" "\$@" >"$T/app.args"
ZELK_STARTUP_TRACE=1 exec "$VINTREL" "\$@" >>"$T/stdout" 2>>"$T/trace"
WRAP
chmod 0755 "$APP"
: >"$T/trace"
mkdir -p "$T/photos" || fail "no photo folder"
/usr/bin/python3 - "$T/photos/photo.tif" <<'PY' || fail "no photo"
import sys
import numpy
from PIL import Image
y, x = numpy.mgrid[0:400, 0:600]
rgb = numpy.stack([x * 255 // 599, y * 255 // 399, (x + y) * 255 // 998], axis=-1).astype(numpy.uint8)
Image.fromarray(rgb).save(sys.argv[1])
PY
cp "$T/photos/photo.tif" "$T/original.tif"

# edit_round_trip SHOT: one edit of photo.tif through the client; the click on the save control.
edit_round_trip() {
  trace_mark
  touch "$T/before"
  sleep 1  # the written file's time must be later than the mark's, in whole seconds of the file system
  (as_user "$CONDUITCLIENT" --edit "$T/photos/photo.tif" --timeout 170) >"$T/client.out" 2>&1 &
  C=$!
  wait_trace_after "$MARK" "conduit: job edit_single_image 1 files" 150
  [ -z "$P" ] && P=$(head -n 1 "$T/app.args")
  wait_trace_after "$MARK" "conduit: save button " 120
  wait_trace_after "$MARK" "view: painted generation" 120
  wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of Vintrel"
  # The layout settles (the save control is traced again wherever it moves).
  sleep 2
  if [ -n "$1" ]; then
    shot=$(screenshot "$1")
    echo "screenshot: $shot"
  fi
  set -- $(grep -F "conduit: save button " "$T/trace" | tail -n 1)
  xdotool mousemove $(($5 + $7 / 2)) $(($6 + $8 / 2)) click 1 || fail "xdotool click"
  wait "$C"
  status=$?
  C=
  [ "$status" = 0 ] || fail "the client exited $status"
  grep -qx "save path: $T/photos/photo.tif" "$T/client.out" || fail "no save path printed"
  [ "$(grep -c '^result: ' "$T/client.out")" = 1 ] || fail "not one result"
  result=$(sed -n 's/^result: //p' "$T/client.out")
  [ -f "$result" ] || fail "the result $result is not there"
  [ "$result" -nt "$T/before" ] || fail "the result was not written after the request"
  [ "$(identify -format '%w %h' "$result")" = "600 400" ] || fail "the result does not decode as the photo"
}

# 1. Nothing running: the client starts Vintrel.
P=
edit_round_trip conduit_roundtrip
grep -qx -- "--host=lightroom" "$T/app.args" || fail "Vintrel was not started for the host: $(cat "$T/app.args")"
i=0
while kill -0 "$P" 2>/dev/null; do
  i=$((i + 1))
  [ "$i" -lt 300 ] || fail "Vintrel did not quit within 30 s of the session's end"
  sleep 0.1
done
P=

# 2. Vintrel running: the token, and a round trip that leaves it running.
start
"$QVTOOL" request "Zelk Lumora" layers cmd=check_conduit_status >"$T/status.out" 2>&1 || fail "qvtool: $(cat "$T/status.out")"
grep -q "<key>app_ready_to_run</key>" "$T/status.out" || fail "no app_ready_to_run: $(cat "$T/status.out")"
/usr/bin/python3 - "$T/status.out" <<'PY' || fail "the status answer: $(cat "$T/status.out")"
import plistlib, sys
body = open(sys.argv[1], "rb").read().split(b"\n", 1)[1]
answer = plistlib.loads(body)
assert answer["app_ready_to_run"] == 1 and "conduit_status" in answer, answer
PY
if "$QVTOOL" request "Zelk Lumora" layers cmd=check_conduit_status --no-token >"$T/refused.out" 2>&1; then
  fail "answered without the token"
fi
grep -q "status 403" "$T/refused.out" || fail "not refused with 403: $(cat "$T/refused.out")"
edit_round_trip ""
sleep 2
kill -0 "$P" 2>/dev/null || fail "Vintrel left although the client did not start it"

# 3. Two photos as layers of one document.
cp "$T/original.tif" "$T/photos/layer1.tif"
cp "$T/original.tif" "$T/photos/layer2.tif"
trace_mark
(as_user "$CONDUITCLIENT" --layers "$T/photos/layer1.tif" "$T/photos/layer2.tif" --timeout 170) >"$T/client.out" 2>&1 &
C=$!
wait_trace_after "$MARK" "conduit: job open_as_layers 2 files" 60
# Asked first whether the photos become layers of one photo.
wait_trace_after "$MARK" "sendto: question add-as-layer " 60
click_traced "sendto: question add-as-layer"
wait_trace_after "$MARK" "conduit: save button " 120
wait_trace_after "$MARK" "edit: layers layer2" 60
sleep 2
shot=$(screenshot conduit_layers)
echo "screenshot: $shot"
set -- $(grep -F "conduit: save button " "$T/trace" | tail -n 1)
xdotool mousemove $(($5 + $7 / 2)) $(($6 + $8 / 2)) click 1 || fail "xdotool click"
wait "$C"
status=$?
C=
[ "$status" = 0 ] || fail "the layers client exited $status"
grep -qx "save path: $T/photos/layer1.psd" "$T/client.out" || fail "no PSD save path"
grep -qx "result: $T/photos/layer1.psd" "$T/client.out" || fail "the PSD is not the result"
[ "$(identify -format '%m %w %h\n' "$T/photos/layer1.psd" | head -n 1)" = "PSD 600 400" ] || fail "the PSD does not decode"
cmp -s "$T/photos/layer1.tif" "$T/original.tif" || fail "the first photo changed"
cmp -s "$T/photos/layer2.tif" "$T/original.tif" || fail "the second photo changed"

# 4. The host's folder catalogued after the question.
mkdir -p "$T/shoot" && cp "$T/original.tif" "$T/shoot/s1.tif"
shown=$(windows_shown)
("$QVTOOL" request "Zelk Lumora" layers cmd=open_browse host=lightroom "folder=$T/shoot") >"$T/browse.out" 2>&1 &
Q=$!
wait_windows_more "$shown" 30
sleep 1
shot=$(screenshot conduit_open_browse)
echo "screenshot: $shot"
xdotool key Return || fail "xdotool Return"
wait "$Q" || fail "open_browse: $(cat "$T/browse.out")"
wait_trace "sources: row catalog " 60
i=0
until grep -F "sources: row catalog " "$T/trace" | grep -qF "$T/shoot"; do
  i=$((i + 1))
  [ "$i" -lt 300 ] || fail "the host's folder was not catalogued"
  sleep 0.1
done
stop
echo "PASS"
