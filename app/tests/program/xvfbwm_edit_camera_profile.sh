#!/bin/sh
# Under an X server with a window manager: a raw opened in the edit module; the "Tone & Color"
# pane's camera-profile list, "Import...", and a camera input profile typed into the file dialog
# (the built-in sRGB profile made an input profile with its red and blue colorants swapped): the
# copy lands in the folder of imported profiles (0600 in a 0700 folder), the list shows it
# chosen, and the photo is developed through it (the chart's reds turn blue on the screen).
# Screens: <build>/screenshots/camera_profile_{before,list,dialog,after}.png.
. "$(dirname "$0")/lib.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
F="$T/chart.dng"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$F" --size 1500x1000 --fill chart >/dev/null || fail "dnggen"
PROFILE="$T/Swapped Camera.icc"
/usr/bin/python3 - "$PROFILE" <<'PY' || fail "cannot make the profile"
import struct, sys
from PIL import ImageCms
icc = bytearray(ImageCms.ImageCmsProfile(ImageCms.createProfile("sRGB")).tobytes())
icc[12:16] = b"scnr"  # an input device's profile
count = struct.unpack(">I", icc[128:132])[0]
entries = {bytes(icc[132 + 12 * i:136 + 12 * i]): 132 + 12 * i for i in range(count)}
r, b = entries[b"rXYZ"], entries[b"bXYZ"]
icc[r:r + 4], icc[b:b + 4] = b"bXYZ", b"rXYZ"
open(sys.argv[1], "wb").write(icc)
PY
# The program runs in the profile's folder, where the import's dialog (given no folder) opens.
here=$(pwd)
cd "$T" || fail "cannot enter $T"
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
cd "$here" || fail "cannot go back to $here"
wait_trace "edit: document shown" 180
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "pane: widget cameraProfileComboBox " 60
wait_trace "view: painted generation" 60

# photo_rect: sets RECT to the largest painted rectangle (the photo's; the navigator paints too).
photo_rect() {
  RECT=$(grep -a "view: painted generation" "$T/trace" | sed 's/.* rect //' | awk '{ print $3 * $4, $0 }' | sort -n | tail -n 1 | cut -d' ' -f2-)
  [ -n "$RECT" ] || fail "no photo rectangle in the view's trace"
}
# reds_blues SHOT: the shares of the photo's pixels on SHOT that are clearly red (red above blue
# by 40 levels) and clearly blue.
reds_blues() {
  /usr/bin/python3 - "$1" $RECT <<'PY'
import sys
from PIL import Image
x, y, w, h = (int(v) for v in sys.argv[2:6])
box = Image.open(sys.argv[1]).convert("RGB").crop((x + w // 50, y + h // 50, x + w - w // 50, y + h - h // 50))
px = list(box.getdata())
print("%.3f %.3f" % (sum(1 for r, g, b in px if r > b + 40) / len(px), sum(1 for r, g, b in px if b > r + 40) / len(px)))
PY
}
photo_rect
before=$(screenshot camera_profile_before)
BEFORE=$(reds_blues "$before") || fail "cannot measure the photo"
# The chart shows more red than blue.
/usr/bin/python3 -c "import sys; r, b = '$BEFORE'.split(); sys.exit(0 if float(r) > 2 * float(b) else 1)" ||
  fail "the chart is not mostly red before the import (red, blue shares $BEFORE)"

# The list: its popup once shown, then the entry below the standard one ("Import...").
combo=$(last_line "pane: widget cameraProfileComboBox ")
box_centre "$combo" 5
shown=$(windows_shown)
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
wait_windows_more "$shown"
screenshot camera_profile_list >/dev/null
xdotool key Down Return || fail "xdotool"
# The file dialog, titled as the entry, in the program's folder; the file's name typed into its
# name field.
wait_window 60 --onlyvisible --pid "$P" --name '^Import\.\.\.$' >/dev/null || fail "no file dialog for the import"
# Keys go to the dialog once it has the focus.
deadline=$(($(now_ms) + 30000))
until [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = "Import..." ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the file dialog never took the focus"
  sleep 0.05
done
xdotool type --delay 20 "$(basename "$PROFILE")" || fail "xdotool"
screenshot camera_profile_dialog >/dev/null
# Return opens the file once the dialog's listing of the folder knows it (and first closes the
# name field's completion list, when it shows): pressed again while no copy has come.
trace_mark
copied() {
  COPY=$(find "$ZELK_HOME" -path '*/CameraProfiles/Swapped Camera.icc' -type f | head -n 1)
  [ -n "$COPY" ]
}
deadline=$(($(now_ms) + 60000))
until copied; do
  [ "$(now_ms)" -lt "$deadline" ] || { screenshot camera_profile_not_copied >/dev/null; fail "the profile was not copied into the folder of imported profiles"; }
  xdotool key Return || fail "xdotool"
  again=$(($(now_ms) + 5000))
  while ! copied && [ "$(now_ms)" -lt "$again" ]; do sleep 0.1; done
done
wait_trace_after "$MARK" "view: painted generation" 60

cmp -s "$COPY" "$PROFILE" || fail "the copy differs from the chosen file"
[ "$(stat -c %a "$COPY")" = 600 ] || fail "the copy is not 0600: $(stat -c %a "$COPY")"
[ "$(stat -c %a "$(dirname "$COPY")")" = 700 ] || fail "the folder is not 0700"

# The photo through the profile: red and blue change places, so the reds become blues.
deadline=$(($(now_ms) + 60000))
while :; do
  photo_rect
  after=$(screenshot camera_profile_after)
  AFTER=$(reds_blues "$after") || fail "cannot measure the photo"
  if /usr/bin/python3 -c "import sys; r, b = '$AFTER'.split(); sys.exit(0 if float(b) > 2 * float(r) else 1)"; then
    break
  fi
  [ "$(now_ms)" -lt "$deadline" ] || fail "the photo did not change through the profile (red, blue shares $BEFORE, then $AFTER)"
  sleep 0.5
done
echo "red, blue shares: $BEFORE before, $AFTER through the profile"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
