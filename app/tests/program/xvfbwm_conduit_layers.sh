#!/bin/sh
# Under an X server with a window manager, from a fresh home, with Vintrel running: a host
# catalogue's plug-in (conduitclient) hands two photos over to be opened as layers, and Vintrel
# asks whether they become layers of one photo or photos of their own:
#   1. Cancel: the client learns the session was cancelled (exit 2), nothing opens, nothing is
#      written.
#   2. Add as Layer: one document of both photos opens in the edit module; a click on the traced
#      save control writes the PSD beside the first photo, which the client reports; it holds both
#      layers and the handed photos are untouched.
#   3. New Photo: each photo opens alone, one after the other; each click on the save control
#      writes that photo (the first as a PSD where the host asked the session's result to go,
#      under a free name; the second over its handed file), and the client reports both.
# The screens are kept as <build>/screenshots/conduit_layers/{question,layers,new_first}.png.
. "$(dirname "$0")/lib.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
SHOTS=$SCREENSHOTS/conduit_layers
rm -rf "$SHOTS"
mkdir -p "$SHOTS" "$T/photos" || fail "no folders"
conduit_home
/usr/bin/python3 - "$T/photos" <<'PY' || fail "no photos"
import sys
import numpy
from PIL import Image
y, x = numpy.mgrid[0:300, 0:450]
ramp = numpy.stack([x * 255 // 449, y * 255 // 299, numpy.full_like(x, 60)], axis=-1).astype(numpy.uint8)
Image.fromarray(ramp).save(sys.argv[1] + "/l1.tif")
Image.fromarray(255 - ramp).save(sys.argv[1] + "/l2.tif")
PY
cp "$T/photos/l1.tif" "$T/l1.orig"
cp "$T/photos/l2.tif" "$T/l2.orig"

start
wait_trace "browse: first screen complete" 120
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"

# send_layers: the client hands both photos over in the background (pid in C) and the question's
# buttons are waited for.
send_layers() {
  trace_mark
  (as_user "$CONDUITCLIENT" --layers "$T/photos/l1.tif" "$T/photos/l2.tif" --timeout 170) >"$T/client.out" 2>&1 &
  C=$!
  wait_trace_after "$MARK" "conduit: job open_as_layers 2 files" 60
  wait_trace_after "$MARK" "sendto: question cancel " 60
}
# answer BUTTON: a click on the question's button, as placed last.
answer() {
  line=$(grep -a "sendto: question $1 " "$T/trace" | tail -n 1)
  [ -n "$line" ] || fail "no place of $1"
  click_centre ${line#*"sendto: question $1 "}
}
# save_now: a click on the save control of the job's document, as placed last after MARK; MARK
# then stands just before the click (what the click brings is written after it).
save_now() {
  line=$(tail -n +"$((MARK + 1))" "$T/trace" | grep -a "conduit: save button " | tail -n 1)
  [ -n "$line" ] || fail "no save control"
  set -- ${line#*"conduit: save button "}
  trace_mark
  xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool click"
}
client_done() {
  wait "$C"
  status=$?
  C=
}

# 1. Cancel.
send_layers
sleep 1
shot=$(shot question)
echo "screenshot: $shot"
answer cancel
client_done
[ "$status" = 2 ] || fail "a cancelled session exited $status: $(cat "$T/client.out")"
grep -aq "conduit: completed 5" "$T/trace" || fail "the job was not cancelled"
tail -n +"$((MARK + 1))" "$T/trace" | grep -aq "conduit: document open" && fail "a document opened after Cancel"
[ -e "$T/photos/l1.psd" ] && fail "a PSD was written after Cancel"
cmp -s "$T/photos/l1.tif" "$T/l1.orig" || fail "the first photo changed after Cancel"

# 2. Add as Layer: one document of both photos, saved as the PSD beside the first.
send_layers
answer add-as-layer
wait_trace_after "$MARK" "conduit: save button " 120
wait_trace_after "$MARK" "edit: layers l2" 60
sleep 1
shot=$(shot layers)
echo "screenshot: $shot"
save_now
client_done
[ "$status" = 0 ] || fail "the layers client exited $status: $(cat "$T/client.out")"
grep -qx "result: $T/photos/l1.psd" "$T/client.out" || fail "the PSD is not the result: $(cat "$T/client.out")"
[ "$(identify -format '%m %w %h\n' "$T/photos/l1.psd" | sort -u)" = "PSD 450 300" ] || fail "the PSD does not decode"
# The file keeps the edit stack it was saved from beside its composite: both photos are layers
# of it, and the composite is the top one (the second photo, the first's inverse).
/usr/bin/python3 - "$T/photos/l1.psd" <<'PY' || fail "the PSD does not hold both photos as layers"
import plistlib, sys
data = open(sys.argv[1], "rb").read()
start = data.find(b"<?xml")
archive = plistlib.loads(data[start:data.index(b"</plist>", start) + 8])
assert len(archive["layers"]) == 2, archive["layers"]
from PIL import Image
corner = Image.open(sys.argv[1]).convert("RGB").getpixel((0, 0))
assert corner[0] > 240 and corner[1] > 240 and abs(corner[2] - 195) < 12, corner
PY
cmp -s "$T/photos/l1.tif" "$T/l1.orig" || fail "the first photo changed"
cmp -s "$T/photos/l2.tif" "$T/l2.orig" || fail "the second photo changed"

# 3. New Photo: each photo alone, in turn.
cp "$T/photos/l1.psd" "$T/layers.psd"
touch "$T/before"
sleep 1  # the written files' times must be later than the mark's, in whole seconds of the file system
send_layers
answer new-photo
for name in l1 l2; do
  wait_trace_after "$MARK" "conduit: document open $T/photos/$name.tif" 120
  wait_trace_after "$MARK" "conduit: save button " 60
  wait_trace_after "$MARK" "edit: layers $name.tif:" 60
  # The layout settles (the save control is traced again wherever it moves).
  sleep 1
  if [ "$name" = l1 ]; then
    shot=$(shot new_first)
    echo "screenshot: $shot"
  fi
  # Only the photo in hand: a document of one layer.
  tail -n +"$((MARK + 1))" "$T/trace" | grep -a "edit: layers .* target " | grep -q '|' && fail "$name opened with layers"
  save_now
done
client_done
[ "$status" = 0 ] || fail "the new-photo client exited $status: $(cat "$T/client.out")"
# The first photo goes where the host asked the session's result to go, the PSD beside it, under
# a free name (the layers' PSD is there already); the second is written over its handed file.
[ "$(grep -c '^result: ' "$T/client.out")" = 2 ] || fail "not two results: $(cat "$T/client.out")"
for result in "$T/photos/l1 1.psd" "$T/photos/l2.tif"; do
  grep -qxF "result: $result" "$T/client.out" || fail "$result is not a result: $(cat "$T/client.out")"
  [ "$result" -nt "$T/before" ] || fail "$result was not written"
  [ "$(identify -format '%w %h\n' "$result" | head -n 1)" = "450 300" ] || fail "$result does not decode"
done
cmp -s "$T/photos/l1.psd" "$T/layers.psd" || fail "the layers' PSD was written over"
cmp -s "$T/photos/l1.tif" "$T/l1.orig" || fail "the first photo changed"
stop
echo "PASS"
