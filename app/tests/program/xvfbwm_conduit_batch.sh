#!/bin/sh
# Under an X server with a window manager, from a fresh home, with Vintrel running: a host
# catalogue's plug-in (conduitclient) runs batches over photos it hands over:
#   1. Pausing on the first photo: the first opens in the edit module, its exposure is raised one
#      stop and the traced save control clicked; the first photo and the other two (the simple
#      batch, with the first one's settings) are written back over the handed files, each brighter
#      than before, and the client reports the three.
#   2. Pausing on every photo: each of two photos opens in turn and is written at each click on the
#      save control; the client reports both.
# The screens are kept as <build>/screenshots/conduit_batch/{first,every}.png.
. "$(dirname "$0")/lib.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
SHOTS=$SCREENSHOTS/conduit_batch
rm -rf "$SHOTS"
mkdir -p "$SHOTS" "$T/photos" || fail "no folders"
conduit_home
# Mid-grey ramps of three sizes, so that each result is told from the others.
/usr/bin/python3 - "$T/photos" <<'PY' || fail "no photos"
import sys
import numpy
from PIL import Image
for i, (w, h) in enumerate([(420, 280), (400, 300), (360, 240)], 1):
    y, x = numpy.mgrid[0:h, 0:w]
    grey = (40 + x * 60 // (w - 1) + y * 20 // (h - 1)).astype(numpy.uint8)
    Image.fromarray(numpy.stack([grey, grey, grey], axis=-1)).save("%s/b%d.tif" % (sys.argv[1], i))
PY
for i in 1 2 3; do cp "$T/photos/b$i.tif" "$T/b$i.orig"; done

start
wait_trace "browse: first screen complete" 120
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"

# save_now: a click on the save control of the job's document, as placed last after MARK; MARK
# then stands just before the click (what the click brings is written after it).
save_now() {
  line=$(tail -n +"$((MARK + 1))" "$T/trace" | grep -a "conduit: save button " | tail -n 1)
  [ -n "$line" ] || fail "no save control"
  set -- ${line#*"conduit: save button "}
  trace_mark
  xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool click"
}
# brighter RESULT ORIGINAL: the result decodes at the original's size and is brighter by more
# than a third of a stop on average (one stop raised; the tone curve bends it).
brighter() {
  /usr/bin/python3 - "$1" "$2" <<'PY' || fail "$1 is not brighter than its original"
import sys
from PIL import Image, ImageStat
result, original = (Image.open(p).convert("L") for p in sys.argv[1:3])
assert result.size == original.size, (result.size, original.size)
after, before = ImageStat.Stat(result).mean[0], ImageStat.Stat(original).mean[0]
print("mean %.1f -> %.1f" % (before, after))
assert after > before * 1.26, (before, after)
PY
}

# 1. Pausing on the first photo, its settings then given to the rest.
touch "$T/before"
sleep 1  # the written files' times must be later than the mark's, in whole seconds of the file system
trace_mark
(as_user "$CONDUITCLIENT" --batch first "$T/photos/b1.tif" "$T/photos/b2.tif" "$T/photos/b3.tif" --timeout 170) \
  >"$T/client.out" 2>&1 &
C=$!
wait_trace_after "$MARK" "conduit: job run_batch_pause_on_first_photo 3 files" 60
wait_trace_after "$MARK" "conduit: document open $T/photos/b1.tif" 120
wait_trace_after "$MARK" "pane: edit exposureSlider " 60
wait_trace_after "$MARK" "view: painted generation" 60
sleep 1
box_centre "$(tail -n +"$((MARK + 1))" "$T/trace" | grep -a "pane: edit exposureSlider " | tail -n 1)" 5
xdotool mousemove "$X" "$Y" click --repeat 3 1 || fail "xdotool"
xdotool key ctrl+a type 1 || fail "xdotool"
xdotool key Return || fail "xdotool"
wait_trace_after "$MARK" "ToneEnhancerExposure 1 settled" 30
sleep 1
shot=$(shot first)
echo "screenshot: $shot"
save_now
wait "$C"
status=$?
C=
[ "$status" = 0 ] || fail "the batch client exited $status: $(cat "$T/client.out")"
[ "$(grep -c '^result: ' "$T/client.out")" = 3 ] || fail "not three results: $(cat "$T/client.out")"
for i in 1 2 3; do
  grep -qx "result: $T/photos/b$i.tif" "$T/client.out" || fail "b$i.tif is not a result: $(cat "$T/client.out")"
  [ "$T/photos/b$i.tif" -nt "$T/before" ] || fail "b$i.tif was not written"
  brighter "$T/photos/b$i.tif" "$T/b$i.orig"
done

# 2. Pausing on every photo.
for i in 1 2; do cp "$T/b$i.orig" "$T/photos/b$i.tif"; done
touch "$T/before"
sleep 1
trace_mark
(as_user "$CONDUITCLIENT" --batch every "$T/photos/b1.tif" "$T/photos/b2.tif" --timeout 170) >"$T/client.out" 2>&1 &
C=$!
wait_trace_after "$MARK" "conduit: job run_batch_pause_on_every_photo 2 files" 60
for i in 1 2; do
  wait_trace_after "$MARK" "conduit: document open $T/photos/b$i.tif" 120
  wait_trace_after "$MARK" "conduit: save button " 60
  wait_trace_after "$MARK" "view: painted generation" 60
  # The layout settles (the save control is traced again wherever it moves).
  sleep 1
  if [ "$i" = 1 ]; then
    shot=$(shot every)
    echo "screenshot: $shot"
  fi
  save_now
done
wait "$C"
status=$?
C=
[ "$status" = 0 ] || fail "the every-photo client exited $status: $(cat "$T/client.out")"
[ "$(grep -c '^result: ' "$T/client.out")" = 2 ] || fail "not two results: $(cat "$T/client.out")"
for i in 1 2; do
  grep -qx "result: $T/photos/b$i.tif" "$T/client.out" || fail "b$i.tif is not a result: $(cat "$T/client.out")"
  [ "$T/photos/b$i.tif" -nt "$T/before" ] || fail "b$i.tif was not written"
  [ "$(identify -format '%w %h' "$T/photos/b$i.tif")" = "$(identify -format '%w %h' "$T/b$i.orig")" ] ||
    fail "b$i.tif does not decode at its size"
done
stop
echo "PASS"
