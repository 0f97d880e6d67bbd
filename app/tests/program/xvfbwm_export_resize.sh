#!/bin/sh
# Under an X server with a window manager, from a fresh home: three catalogued photos given resize
# settings with qvresize (p1 "Percentage 250" with the enlarger, p2 "Long Edge 900" bicubic, p3
# "Percentage 200" with the default algorithm) and a layered PSD (p4, three layers on a 101 x 55
# canvas, "Percentage 200"; p5 the same file without resize settings), a full-size JPEG preset
# stored with qvexport, the photos selected (Ctrl+A) and File > Export with Preset > Full Size
# clicked: p1.jpg comes out 1500 x 1000, p2.jpg 900 x 600 and p3.jpg 1200 x 800 from 600 x 400,
# p4.jpg 202 x 110 (its layers flattened), p5.jpg 101 x 55 looking like the file's composite (the
# upper layer's transparent part shows the background, never black), in sRGB with its ICC
# profile, the log naming each size made; p3 and p4 rendered by qvresize from their catalogue keys
# and stored settings have those sizes too, p4's with every layer in it (its composite enlarged).
# Screens in
# <build>/screenshots/export_resize/*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/export_resize
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
textured_photos "$P0" 3 600x400
: "${ZELK_TESTDATA:?ZELK_TESTDATA names the test files}"
cp "$ZELK_TESTDATA/psd/2layers.psd" "$P0/p4.psd" || fail "cannot copy the layered PSD"
cp "$ZELK_TESTDATA/psd/2layers.psd" "$P0/p5.psd" || fail "cannot copy the layered PSD"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QS" set BrowseSortType 4 --as int >/dev/null || fail "qvsettings BrowseSortType"
"$QS" set ExportInBackground false --as bool >/dev/null || fail "qvsettings ExportInBackground"
QR=$(dirname "$VINTREL")/../tools/qvresize/qvresize
QE=$(dirname "$VINTREL")/../tools/qvexport/qvexport
[ -x "$QR" ] || fail "no $QR (build qvresize)"
[ -x "$QE" ] || fail "no $QE (build qvexport)"
"$QR" set "$P0/p1.jpg" --percent 250 --algorithm fractal | grep -q '"stored":true' || fail "qvresize set p1"
"$QR" set "$P0/p2.jpg" --long-edge 900 --algorithm bicubic | grep -q '"stored":true' || fail "qvresize set p2"
"$QR" set "$P0/p3.jpg" --percent 200 | grep -q '"stored":true' || fail "qvresize set p3"
"$QR" set "$P0/p4.psd" --percent 200 | grep -q '"stored":true' || fail "qvresize set p4"
"$QR" info "$P0/p1.jpg" | grep -q '"type":6' || fail "qvresize info p1: $("$QR" info "$P0/p1.jpg")"
# The builder's road of the resize module and batch: the catalogued photo loaded by its key with
# the resize settings stored for it.
"$QR" render --stored "$P0/p3.jpg" "$T/p3_stored.tif" >"$T/stored.json" || fail "qvresize render --stored p3"
[ "$(identify -format '%wx%h' "$T/p3_stored.tif")" = 1200x800 ] ||
  fail "the stored render is $(identify -format '%wx%h' "$T/p3_stored.tif"): $(cat "$T/stored.json")"
"$QR" render --stored "$P0/p4.psd" "$T/p4_stored.tif" >"$T/stored4.json" || fail "qvresize render --stored p4: $(cat "$T/stored4.json")"
[ "$(identify -format '%wx%h' "$T/p4_stored.tif")" = 202x110 ] ||
  fail "the layered stored render is $(identify -format '%wx%h' "$T/p4_stored.tif"): $(cat "$T/stored4.json")"
# Every layer is in it: the file's composite enlarged by ImageMagick is close (PSNR in dB).
convert "$P0/p4.psd[0]" -resize 202x110! "$T/p4_composite.png" || fail "convert of the composite"
psnr=$(compare -metric PSNR "$T/p4_stored.tif" "$T/p4_composite.png" null: 2>&1 | cut -d' ' -f1)
awk -v p="$psnr" 'BEGIN { exit !(p > 25) }' || fail "the layered render is not its composite enlarged (PSNR $psnr)"
"$QR" render --stored "$P0/nothere.jpg" "$T/none.tif" 2>/dev/null && fail "a photo not catalogued rendered"
OUT="$T/out"
mkdir -p "$OUT" || fail "cannot make the output folder"
cat >"$T/full.json" <<JSON
{"name": "Full Size", "fileType": 2, "quality": 90, "dest": 1, "embedMetadata": true,
 "destFolder": {"version": 1, "path": "$OUT", "folder": true}}
JSON
"$QE" preset add --json "$T/full.json" | grep -q '"name":"Full Size"' || fail "qvexport preset add"

menus_start
screenshot export_resize/grid >/dev/null

export_with_preset "Full Size" 5 export_resize/menu_full_size
wait_trace_after "$MARK" "export: ended 0" 180
screenshot export_resize/done >/dev/null
[ "$(identify -format '%wx%h' "$OUT/p1.jpg")" = 1500x1000 ] || fail "p1.jpg is $(identify -format '%wx%h' "$OUT/p1.jpg")"
[ "$(identify -format '%wx%h' "$OUT/p2.jpg")" = 900x600 ] || fail "p2.jpg is $(identify -format '%wx%h' "$OUT/p2.jpg")"
[ "$(identify -format '%wx%h' "$OUT/p3.jpg")" = 1200x800 ] || fail "p3.jpg is $(identify -format '%wx%h' "$OUT/p3.jpg")"
[ "$(identify -format '%wx%h' "$OUT/p4.jpg")" = 202x110 ] || fail "p4.jpg is $(identify -format '%wx%h' "$OUT/p4.jpg"): $(cat "$OUT/ExportLog.txt")"
[ "$(identify -format '%wx%h' "$OUT/p5.jpg")" = 101x55 ] || fail "p5.jpg is $(identify -format '%wx%h' "$OUT/p5.jpg")"
# Without a resize the layers are composited by the edit's road: the file's composite, and at
# (30,18), where the upper layer is transparent, the background's green (95,225,37), not black.
convert "$P0/p5.psd[0]" "$T/p5_composite.png" || fail "convert of p5's composite"
psnr=$(compare -metric PSNR "$OUT/p5.jpg" "$T/p5_composite.png" null: 2>&1 | cut -d' ' -f1)
awk -v p="$psnr" 'BEGIN { exit !(p > 25) }' || fail "p5.jpg is not the file's composite (PSNR $psnr)"
green=$(convert "$OUT/p5.jpg" -format '%[fx:int(255*p{30,18}.r)] %[fx:int(255*p{30,18}.g)]' info:)
set -- $green
[ "$1" -gt 70 ] && [ "$2" -gt 200 ] || fail "p5.jpg at (30,18) is $green, not the background's green"
convert "$OUT/p5.jpg" -scale 400% "$SHOTS/p5_jpg_x4.png" || fail "cannot enlarge p5.jpg"
for name in p1 p2 p3 p4 p5; do
  exiftool -s3 -ICC_Profile:ProfileDescription "$OUT/$name.jpg" | grep -q sRGB ||
    fail "$name.jpg carries no sRGB profile: $(exiftool -s3 -ICC_Profile:ProfileDescription "$OUT/$name.jpg")"
done
grep -q "Resized p1.jpg to 1500 x 1000 pixels" "$OUT/ExportLog.txt" || fail "the log: $(cat "$OUT/ExportLog.txt")"
grep -q "Resized p2.jpg to 900 x 600 pixels" "$OUT/ExportLog.txt" || fail "the log: $(cat "$OUT/ExportLog.txt")"
grep -q "Resized p3.jpg to 1200 x 800 pixels" "$OUT/ExportLog.txt" || fail "the log: $(cat "$OUT/ExportLog.txt")"
grep -q "Resized p4.psd to 202 x 110 pixels" "$OUT/ExportLog.txt" || fail "the log: $(cat "$OUT/ExportLog.txt")"

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
