#!/usr/bin/env bash
# The main job until the application exists: a short tour of the core through qvtool.
set -euo pipefail
build=${1:?build folder}
qv="$(cd "$build" && pwd)/tools/qvtool/qvtool"
work=$(mktemp -d)
export ZELK_HOME="$work/home"
mkdir -p "$ZELK_HOME"
serverpid=""
cleanup() {
  [ -n "$serverpid" ] && kill "$serverpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "== log: one event line in the log format"
"$qv" log "Vintrel core is up"

echo "== hashing this script"
"$qv" md5 "$0"
"$qv" crc32 "$0"

echo "== a port file, as XML and as a binary property list"
"$qv" portfile write "Zelk Layers" 54321 --token >/dev/null
portfile=$(find "$ZELK_HOME" -name ServerData.plist | head -n 1)
"$qv" plist to-binary "$portfile" "$work/port.bplist"
"$qv" plist to-xml "$work/port.bplist" "$work/port.xml"
sed -e 's/<string>[0-9a-f]\{32\}<\/string>/<string>(token)<\/string>/' "$work/port.xml"
"$qv" portfile delete "Zelk Layers" >/dev/null

echo "== a zip archive"
(cd "$work" && "$qv" zip create demo.zip port.xml port.bplist >/dev/null && "$qv" zip list demo.zip)

echo "== two processes over the local message protocol"
"$qv" serve "Zelk Layers" &
serverpid=$!
for _ in $(seq 50); do
  "$qv" portfile read "Zelk Layers" >/dev/null 2>&1 && break
  sleep 0.1
done
"$qv" request "Zelk Layers" test cmd=ping
kill -TERM "$serverpid"
wait "$serverpid" || true
serverpid=""

echo "== a paged 16-bit RGBA image of 6000 x 4000 under a 64 MB tile budget"
"$qv" image-stress --width 6000 --height 4000 --depth 16 --planes 4 --budget-mb 64

echo "== resampling and rotating a 640 x 480 gradient"
/usr/bin/python3 - "$work/in.ppm" <<'PY'
import sys
w, h = 640, 480
data = bytearray()
for y in range(h):
    for x in range(w):
        data += bytes((x * 255 // (w - 1), y * 255 // (h - 1), (x ^ y) & 255))
open(sys.argv[1], "wb").write(b"P6\n%d %d\n255\n" % (w, h) + bytes(data))
PY
"$qv" resize "$work/in.ppm" "$work/small.ppm" 160 120 --filter lanczos3
"$qv" warp "$work/in.ppm" "$work/turned.ppm" --rotate 15 --filter bicubic
head -c 15 "$work/small.ppm" | head -n 2 | tr '\n' ' '; echo
head -c 15 "$work/turned.ppm" | head -n 2 | tr '\n' ' '; echo

echo "== colour: sRGB red in Adobe RGB (1998) and ProPhoto RGB"
"$qv" colour 255 0 0 --from srgb --to 1998
"$qv" colour 255 0 0 --from srgb --to prop
