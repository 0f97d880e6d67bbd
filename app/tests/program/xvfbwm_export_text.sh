#!/bin/sh
# Under an X server with a window manager, from a fresh home: a black photo (3000 x 2000, larger
# than the edit module's picture of it) opened in the edit
# module, a text box added with the Text tool ("Hello" at 96 points) and the module left with Done,
# then exported from the browse with File > Export with Preset as a layered PSD ("Layered"), a
# full-size JPEG ("Web") and a JPEG 400 pixels long ("Small", into a folder of its own). The text
# is in every file: the PSD's top layer is "Text", and its composite and the JPEGs show the letters
# where the box was (bright pixels on the black photo) and nothing else bright. The small JPEG is
# written from the picture the edit module's Done left in the edit cache ("export: edit cache
# p1.jpg" once), the full-size files are rendered. Screens in <build>/screenshots/export_text/*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/export_text
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
QE=$(dirname "$VINTREL")/../tools/qvexport/qvexport
[ -x "$QE" ] || fail "no $QE (build qvexport)"
command -v exiftool >/dev/null || fail "no exiftool"
/usr/bin/convert -size 3000x2000 xc:black "$P0/p1.jpg" || fail "no convert"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QS" set DoubleClickZoom false --as bool >/dev/null || fail "qvsettings DoubleClickZoom"
"$QS" set ExportInBackground false --as bool >/dev/null || fail "qvsettings ExportInBackground"
OUT="$T/out"
SMALL="$T/small"
mkdir -p "$OUT" "$SMALL" || fail "cannot make the output folders"
for preset in "Layered 4 $OUT" "Web 2 $OUT" "Small 2 $SMALL"; do
  set -- $preset
  resize=
  [ "$1" = Small ] && resize=', "resize": {"enabled": true, "type": 2, "resizeByLongEdge": 400}'
  cat >"$T/$1.json" <<JSON
{"name": "$1", "fileType": $2, "quality": 90, "embedMetadata": true, "dest": 1$resize,
 "destFolder": {"version": 1, "path": "$3", "folder": true}}
JSON
  "$QE" preset add --json "$T/$1.json" | grep -q "\"name\":\"$1\"" || fail "qvexport preset add $1"
done

seen_greeting
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
cell_opened p1.jpg
sleep 1
photo_rect
set -- $rect
PX=$1 PY=$2 PW=$3 PH=$4
EDIT_WINDOW=$win
tool_well_clicked PTte
wait_trace_after "$MARK" "edit: text begin " 30
trace_mark
xdotool mousemove --sync $((PX + PW / 3)) $((PY + PH / 3)) click 1 || fail "xdotool click on the photo"
wait_trace_after "$MARK" "edit: text edit " 30
xdotool type --delay 40 Hello || fail "xdotool type"
wait_trace "edit: text size field " 30
box_centre "$(last_line "edit: text size field ")" 6
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the size field"
xdotool key ctrl+a || fail "xdotool ctrl+a"
xdotool type --delay 20 96 || fail "xdotool type"
xdotool key Tab || fail "xdotool Tab"
wait_trace_after "$MARK" "edit: text format " 30
box_centre "$(last_line "edit: text done button ")" 6
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the text bar's Done"
wait_trace_after "$MARK" "edit: text committed " 30
sleep 1
screenshot export_text/edited >/dev/null
done_clicked
wait_trace "edit: left " 60
case "$(last_line "edit: left ")" in
  *" saved settings in "*) ;;
  *) fail "Done did not save the text: $(last_line "edit: left ")" ;;
esac
wait_trace_after "$MARK" "browse: activate end" 60
wait_trace_after "$MARK" "browse: menu title File " 60

export_with_preset Layered 1 export_text/menu_layered
wait_trace_after "$MARK" "export: started 1 photos 1 presets" 60
wait_trace_after "$MARK" "export: ended 0 " 180
export_with_preset Web 1 export_text/menu_web
wait_trace_after "$MARK" "export: started 1 photos 1 presets" 60
wait_trace_after "$MARK" "export: ended 0 " 180
[ "$(count_lines "export: edit cache ")" -eq 0 ] || fail "a full-size file came from the edit cache"
export_with_preset Small 1 export_text/menu_small
wait_trace_after "$MARK" "export: started 1 photos 1 presets" 60
wait_trace_after "$MARK" "export: ended 0 " 180
[ "$(count_lines "export: edit cache p1.jpg")" -eq 1 ] || fail "the small file did not come from the edit cache"
screenshot export_text/done >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

[ -f "$OUT/p1.psd" ] && [ -f "$OUT/p1.jpg" ] || fail "the exports: $(ls -A "$OUT")"
# exiftool names the layers bottom first: the text is the top one.
layers=$(exiftool -s3 -LayerCount -LayerNames "$OUT/p1.psd" | tr '\n' '|')
case "$layers" in
  "2|"*", Text|") ;;
  *) fail "the PSD's layers (bottom first): $layers" ;;
esac
# bright FILE: the pixels of the file's picture (a PSD's composite as psd-tools reads it) brighter
# than 200 in every channel, in the third of the photo where the box was opened and elsewhere; the
# picture is kept in the screens' folder as exported_<folder>_<name>_<extension>.png. Counted by
# PIL's own operations: a loop over the six million pixels in Python took a loaded machine
# minutes a file.
bright() {
  /usr/bin/python3 - "$1" "$SHOTS/exported_$(basename "$(dirname "$1")")_$(basename "$1" | tr . _).png" <<'PY'
import sys
from PIL import Image, ImageChops
if sys.argv[1].endswith('.psd'):
    from psd_tools import PSDImage
    image = PSDImage.open(sys.argv[1]).topil().convert('RGB')
else:
    image = Image.open(sys.argv[1]).convert('RGB')
image.save(sys.argv[2])
w, h = image.size
red, green, blue = image.split()
# 255 where the darkest channel is above 200, else 0.
mask = ImageChops.darker(ImageChops.darker(red, green), blue).point(lambda v: 255 if v > 200 else 0)
box = (max(0, w // 3 - 20), max(0, h // 3 - 20), min(w, w * 2 // 3 + 40), min(h, h * 2 // 3))
inside = mask.crop(box).histogram()[255]
print(inside, mask.histogram()[255] - inside)
PY
}
size=$(/usr/bin/python3 -c "import sys; from PIL import Image; print('%dx%d' % Image.open(sys.argv[1]).size)" \
  "$SMALL/p1.jpg") || fail "no small JPEG: $(ls -A "$SMALL")"
[ "$size" = 400x267 ] || fail "the small JPEG is $size"
for f in "$OUT/p1.psd" "$OUT/p1.jpg" "$SMALL/p1.jpg"; do
  set -- $(bright "$f")
  echo "$f: $1 bright pixels where the text is, $2 elsewhere"
  # The small file's letters are 400 / 3000 as large, their strokes a pixel or two wide.
  least=500
  [ "$f" = "$SMALL/p1.jpg" ] && least=10
  [ "${1:-0}" -ge "$least" ] || fail "$f shows no text: ${1:-0} bright pixels"
  [ "${2:-1}" -eq 0 ] || fail "$f is bright outside the text: $2 pixels"
done
