#!/bin/sh
# The photo library's edit road with its three processes, under an X server with a window
# manager, from a fresh home, as an unprivileged user: ZelkHelper serves; the sandboxed extension
# (ZelkCorvanePhotos) finds it in the registry and has it start Vintrel with "--one-plugin" and
# "--host=photos"; the photo opens in the edit module; a click on the control that finishes the
# run sends the JPEG back; the extension exits 0 with the JPEG (the photo's size, PSNR >= 30 dB)
# and adjustment data of version "10" naming the plug-in; Vintrel quits within 30 s. The screen
# is kept as <build>/screenshots/photos_roundtrip.png.
. "${ZELK_SOURCE_DIR:-$(dirname "$0")/../../../..}/app/tests/program/lib.sh"
: "${ZELKHELPER:?ZELKHELPER names the launcher helper}"
: "${ZELKPHOTOS:?ZELKPHOTOS names the extension}"
QT_XCB_GL_INTEGRATION=none
DBUS_SESSION_BUS_ADDRESS=disabled:
export QT_XCB_GL_INTEGRATION DBUS_SESSION_BUS_ADDRESS
# A failure also shows what the extension and the helper said.
fail() {
  echo "FAIL: $*" >&2
  for f in photos.out helper.out app.args; do
    [ -n "${T:-}" ] && [ -f "$T/$f" ] && { echo "--- $f" >&2; cat "$T/$f" >&2; }
  done
  [ -n "${T:-}" ] && [ -f "$T/trace" ] && { echo "--- trace" >&2; grep -v '^[0-9]* \(browse\|sources\|navigator\|stall\)' "$T/trace" >&2; }
  exit 1
}
fresh
HOME="$ZELK_HOME"
export HOME
H=
X=
roundtrip_cleanup() {
  [ -n "$X" ] && kill -KILL "$X" 2>/dev/null
  [ -n "$H" ] && kill -TERM "$H" 2>/dev/null && wait "$H" 2>/dev/null
  cleanup
}
trap roundtrip_cleanup EXIT

# The application as the product table places it, started with the trace on; it records its
# arguments and its id.
APP="$ZELK_HOME/opt/Zelk Lumora 2023/Zelk Lumora 2023.app"
mkdir -p "$(dirname "$APP")" || fail "no applications folder"
cat >"$APP" <<WRAP || fail "no application"
#!/bin/sh
printf '%s\n' "\$\$" "\$@" >"$T/app.args"
ZELK_STARTUP_TRACE=1 exec "$VINTREL" "\$@" >>"$T/stdout" 2>>"$T/trace"
WRAP
chmod 0755 "$APP"
: >"$T/trace"

/usr/bin/python3 - "$T/photo.jpg" <<'PY' || fail "no photo"
import sys
import numpy
from PIL import Image
y, x = numpy.mgrid[0:480, 0:640]
rgb = numpy.stack([x * 255 // 639, y * 255 // 479, (x + y) * 255 // 1118], axis=-1).astype(numpy.uint8)
Image.fromarray(rgb).save(sys.argv[1], quality=95)
PY

(as_user "$ZELKHELPER") >"$T/helper.out" 2>&1 &
H=$!
PORTFILE="$ZELK_HOME/.local/share/Zelk/Zelk Lumora 2023/HelperServerData.plist"
i=0
until [ -s "$PORTFILE" ]; do
  kill -0 "$H" 2>/dev/null || fail "the helper ended: $(cat "$T/helper.out")"
  i=$((i + 1))
  [ "$i" -lt 600 ] || fail "the helper wrote no port file"
  sleep 0.1
done
[ "$(stat -c %a "$PORTFILE")" = 600 ] || fail "the helper's port file is not 0600"
/usr/bin/python3 -c 'import plistlib, sys; sys.exit(plistlib.load(open(sys.argv[1], "rb"))["pid"] != int(sys.argv[2]))' \
  "$PORTFILE" "$H" || fail "the helper's port file names another process"

cd "$T" || fail "no work folder"
(APP_SANDBOX_CONTAINER_ID=x as_user "$ZELKPHOTOS" --input "$T/photo.jpg" --output "$T/out.jpg" \
  --adjustment-out "$T/adj.plist" --timeout 170) >"$T/photos.out" 2>&1 &
X=$!
wait_trace "proxy: run started host OAPh photo.jpg" 120
P=$(head -n 1 "$T/app.args")
grep -qx -- "--one-plugin" "$T/app.args" || fail "Vintrel was not started with --one-plugin: $(cat "$T/app.args")"
grep -qx -- "--host=photos" "$T/app.args" || fail "Vintrel was not started with --host=photos: $(cat "$T/app.args")"
wait_trace "proxy: done button " 120
wait_trace "view: painted generation" 120
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of Vintrel"
sleep 1
shot=$(screenshot photos_roundtrip)
echo "screenshot: $shot"
set -- $(last_line "proxy: done button ")
xdotool mousemove $(($5 + $7 / 2)) $(($6 + $8 / 2)) click 1 || fail "xdotool click"
wait_trace "proxy: jpeg sent " 120
wait "$X"
status=$?
X=
[ "$status" = 0 ] || fail "the extension exited $status: $(cat "$T/photos.out")"
[ "$(identify -format '%w %h' "$T/out.jpg")" = "640 480" ] || fail "out.jpg is $(identify -format '%w %h' "$T/out.jpg")"
/usr/bin/python3 - "$T/photo.jpg" "$T/out.jpg" "$T/adj.plist" <<'PY' || fail "the result is not the photo"
import math
import plistlib
import sys
import numpy
from PIL import Image
a = numpy.asarray(Image.open(sys.argv[1]).convert("RGB"), dtype=numpy.float64)
b = numpy.asarray(Image.open(sys.argv[2]).convert("RGB"), dtype=numpy.float64)
mse = ((a - b) ** 2).mean()
psnr = 99.0 if mse == 0 else 10 * math.log10(255 * 255 / mse)
print("psnr %.1f dB" % psnr)
assert psnr >= 30, psnr
with open(sys.argv[3], "rb") as f:
    adj = plistlib.load(f)
assert adj["formatVersion"] == "10", adj
assert adj["formatIdentifier"] == "com.tesquali.ktz.processplugin", adj
PY
i=0
while kill -0 "$P" 2>/dev/null; do
  i=$((i + 1))
  if [ "$i" -ge 300 ]; then
    # Where it stands: every thread's stack (the trace below shows how far the quit came).
    gdb -p "$P" -batch -ex "thread apply all bt 12" >"$T/stacks" 2>&1 && { echo "--- stacks" >&2; grep -v '^\[New LWP' "$T/stacks" >&2; }
    fail "Vintrel did not quit within 30 s of the end of the run"
  fi
  sleep 0.1
done
P=
kill -TERM "$H" && wait "$H" || fail "the helper did not end in order on SIGTERM"
H=
[ ! -e "$PORTFILE" ] || fail "the helper left its port file"
echo "PASS"
