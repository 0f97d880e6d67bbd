#!/bin/sh
# Under an X server with a window manager, from a fresh home: a layered file (qvstack compose: a
# grey base, a red layer in multiply, a blue one in screen, hidden), a panorama 30001 pixels wide
# and a small photo, a preset "Print" writing PSD into a chosen folder stored with qvexport, the
# photos selected (Ctrl+A) and File > Export with Preset > Print clicked by the traced entries:
# the layered file is written with its three layers under their names, the
# small photo as a PSD, and the panorama, too wide for a PSD, as "pano.psb" (a large document,
# never "pano.psd" nor "pano.psd.psb"); each is catalogued, no temporary file is left, and the
# export log names the PSB. Screens in <build>/screenshots/export_layered/*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/export_layered
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
QV=$(dirname "$VINTREL")/../tools/qvstack/qvstack
[ -x "$QV" ] || fail "no $QV (build qvstack)"
QE=$(dirname "$VINTREL")/../tools/qvexport/qvexport
[ -x "$QE" ] || fail "no $QE (build qvexport)"
for c in gray red blue; do /usr/bin/convert -size 300x200 "xc:$c" "$T/$c.png" || fail "no convert"; done
"$QV" compose --size 300x200 --layer "$T/gray.png" --layer "$T/red.png:mode=multiply" \
  --layer "$T/blue.png:mode=screen:hidden" --depth 8 --out "$P0/layers.psd" >/dev/null ||
  fail "qvstack compose"
# (ImageMagick's policy refuses a side this long.)
/usr/bin/python3 -c "import sys; from PIL import Image; Image.new('RGB', (30001, 60), (200, 60, 30)).save(sys.argv[1])" \
  "$P0/pano.jpg" || fail "no panorama"
/usr/bin/convert -size 320x240 "xc:rgb(40,120,200)" "$P0/p1.jpg" || fail "no convert"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QS" set ExportInBackground false --as bool >/dev/null || fail "qvsettings"
OUT="$T/print"
mkdir -p "$OUT" || fail "cannot make the output folder"
cat >"$T/print.json" <<JSON
{"name": "Print", "fileType": 4, "embedMetadata": true, "dest": 1,
 "destFolder": {"version": 1, "path": "$OUT", "folder": true}}
JSON
"$QE" preset add --json "$T/print.json" | grep -q '"name":"Print"' || fail "qvexport preset add Print"

seen_greeting
menus_start

export_with_preset Print 3 export_layered/menu_print
wait_trace_after "$MARK" "export: started 3 photos 1 presets" 60
wait_trace_after "$MARK" "export: ended 0 " 180
screenshot export_layered/done_print >/dev/null
ls -A "$OUT" >"$T/listing.txt"
for f in layers.psd p1.psd pano.psb; do
  grep -qx "$f" "$T/listing.txt" || fail "no $f in the folder: $(cat "$T/listing.txt")"
  grep -aqF "export: wrote $OUT/$f" "$T/trace" || fail "no trace of $f"
done
grep -q '^pano\.psd' "$T/listing.txt" && fail "the panorama was written as a PSD too: $(cat "$T/listing.txt")"
[ "$(grep -c '^\.' "$T/listing.txt")" -eq 0 ] || fail "a temporary file was left: $(cat "$T/listing.txt")"
# The panorama is a large document (signature 8BPS, version 2), the small photo a PSD (version 1).
[ "$(od -An -tx1 -N6 "$OUT/pano.psb" | tr -d ' \n')" = 384250530002 ] ||
  fail "pano.psb is no large document: $(od -An -tx1 -N6 "$OUT/pano.psb")"
[ "$(od -An -tx1 -N6 "$OUT/p1.psd" | tr -d ' \n')" = 384250530001 ] ||
  fail "p1.psd is no PSD: $(od -An -tx1 -N6 "$OUT/p1.psd")"
# The layered file keeps its layers (bottom first), their modes and the hidden one hidden.
command -v exiftool >/dev/null || fail "no exiftool"
layers=$(exiftool -s3 -LayerCount -LayerNames -LayerBlendModes -LayerVisible "$OUT/layers.psd" | tr '\n' '|')
[ "$layers" = "3|Layer 1, Layer 2, Layer 3|Normal, Multiply, Screen|Yes, Yes, No|" ] ||
  fail "the exported layers: $layers"
grep -q "Exported $P0/pano.jpg to $OUT/pano.psb" "$OUT/ExportLog.txt" ||
  fail "the log does not name pano.psb: $(cat "$OUT/ExportLog.txt")"

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
for f in layers.psd p1.psd pano.psb; do
  "$QC" get "$OUT/$f" | grep -q '"guid"' || fail "$f is not catalogued: $("$QC" get "$OUT/$f")"
done
