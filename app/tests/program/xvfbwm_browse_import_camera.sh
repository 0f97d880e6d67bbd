#!/bin/sh
# Under an X server with a window manager, from a fresh home: a folder served as a camera through
# libgphoto2's directory camlib (ZELK_TEST_CAMERAS; its ".present" file is the cable) holds three
# photos, each with the small preview a camera keeps in it; File > Import from Device... lists the
# camera by its name, its grid shows the three photos checked with their previews from the
# device; the Edit Capture Date pane, switched on, shifts them by "+3" hours (the first photo's
# date shown before and after), and Import copies them byte for byte into the browse folder with
# their capture dates three hours later. A second camera plugged in
# while the dialog is open appears in the source box; unplugged, it goes again. Screens in
# <build>/screenshots/import_camera/.
. "$(dirname "$0")/lib.sh"
menus_fresh import_camera 1
SRC=${ZELK_SOURCE_DIR:-$(dirname "$0")/../../..}/tests/fixtures/import
CAM="$T/EOS R8"
PHONE="$T/Pixel 8"
mkdir -p "$CAM/DCIM/100CANON" "$PHONE/DCIM/Camera" || fail "cannot make the cameras"
n=0
for f in IMG_0101.jpg IMG_0102.jpg IMG_0103.jpg; do
  n=$((n + 1))
  cp "$SRC/$f" "$CAM/DCIM/100CANON/$f" || fail "no fixture $f"
  # The preview the camera keeps in the photo: a coloured square of its own per photo.
  convert -size 160x120 "xc:hsl($((n * 110)),70%,50%)" "$T/thumb$n.jpg" || fail "convert thumb$n"
  exiftool -q -overwrite_original "-ThumbnailImage<=$T/thumb$n.jpg" "$CAM/DCIM/100CANON/$f" || fail "exiftool $f"
done
cp "$SRC/IMG_0101.jpg" "$PHONE/DCIM/Camera/PXL_0001.jpg" || fail "no phone photo"
: >"$CAM/.present"
ZELK_TEST_CAMERAS="$CAM:$PHONE"
export ZELK_TEST_CAMERAS
catalogue_tool

menus_start
import_open "EOS R8"
wait_trace "import: sources 1 EOS R8" 5
wait_trace "import: grid EOS R8 3 items 3 checked 0 before" 5
wait_trace "import: cell IMG_0103.jpg " 10
sleep 2
shot camera_grid >/dev/null

# The phone plugged in: listed within seconds; pulled out: gone again.
trace_mark
: >"$PHONE/.present"
wait_trace_after "$MARK" "import: camera found disk:$PHONE Pixel 8" 30
wait_trace_after "$MARK" "import: sources 2 EOS R8|Pixel 8" 30
shot phone_listed >/dev/null
trace_mark
rm -f "$PHONE/.present"
wait_trace_after "$MARK" "import: camera removed disk:$PHONE Pixel 8" 30
wait_trace_after "$MARK" "import: sources 1 EOS R8" 30

# Edit Capture Date: opened, switched on, "Adjust TimeZone" with "+3" (three steps up from "-1").
pane_click() {
  pc_line=$(last_line "import: control $1 ")
  [ -n "$pc_line" ] || fail "no control $1 in the trace"
  box_centre "${pc_line#*"import: control $1 "}" 1
  trace_mark
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on $1"
}
pane_click capturedate-expand
wait_trace_after "$MARK" "import: control capturedate-timezone " 30
pane_click capturedate-switch
wait_trace_after "$MARK" "import: capture date 1 " 30
pane_click capturedate-timezone
wait_trace_after "$MARK" "import: capture date 2 -1 " 30
pane_click capturedate-hours
sleep 0.5
xdotool key Up Up Up Return || fail "xdotool keys in the hours"
wait_trace_after "$MARK" "import: capture date 2 3 " 30
sleep 0.5
shot capture_date_pane >/dev/null

trace_mark
click_traced "import: button Import"
wait_trace_after "$MARK" "import: ended 0 3 imported 0 errors" 120
wait_trace_after "$MARK" "browse: grid filled " 60
shot imported >/dev/null
for f in IMG_0101.jpg IMG_0102.jpg IMG_0103.jpg; do
  found=$(find "$ZELK_HOME/Pictures" -name "$f" | head -1)
  [ -n "$found" ] || fail "$f was not imported"
  cmp "$CAM/DCIM/100CANON/$f" "$found" || fail "$f is not byte for byte"
  taken=$(exiftool -s3 -d '%Y-%m-%dT%H:%M:%S' -DateTimeOriginal "$CAM/DCIM/100CANON/$f")
  later=$(date -u -d "${taken}Z + 3 hours" +%Y-%m-%dT%H:%M:%S) || fail "no date of $f"
  "$QC" get --metadata "$found" | grep -q "\"captureDate\":\"$later" ||
    fail "$f was not catalogued taken at $later: $("$QC" get --metadata "$found")"
done
[ -z "$(find "$ZELK_HOME/.local/share" -path '*CameraTransfers/*' -type f 2>/dev/null)" ] || fail "transfers left behind"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "PASS xvfbwm_browse_import_camera"
