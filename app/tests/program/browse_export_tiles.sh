#!/bin/sh
# Under an X server with a window manager, from a fresh home, the program run unprivileged: two
# catalogued photos of 600 x 400 given resize settings with qvresize, p1 "200 %, 2 x 2 tiles,
# Reflect 1 in" and p2 "200 % at 100 ppi, 5 x 5 in tiles with 0.5 in overlap", a full-size 16-bit
# TIFF preset stored with qvexport, the photos selected and File > Export with Preset > the preset
# clicked: p1 comes out as four tiles p1C0R0.tif ... p1C1R1.tif of 600 x 400 each wrapped on its
# own (300-pixel wings: 1200 x 1000), each the wrapped crop qvresize renders from the same stored
# settings; p2 as a grid of 3 x 2 tiles, the last column and row cut to the picture (300 and 350
# pixels), neighbours sharing exactly the 50-pixel overlap; the trace names every tile written.
# Screens in <build>/screenshots/export_tiles/*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/export_tiles
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
textured_photos "$P0" 2 600x400
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QS" set BrowseSortType 4 --as int >/dev/null || fail "qvsettings BrowseSortType"
"$QS" set ExportInBackground false --as bool >/dev/null || fail "qvsettings ExportInBackground"
QR=$(dirname "$VINTREL")/../tools/qvresize/qvresize
QE=$(dirname "$VINTREL")/../tools/qvexport/qvexport
[ -x "$QR" ] || fail "no $QR (build qvresize)"
[ -x "$QE" ] || fail "no $QE (build qvexport)"
"$QR" set "$P0/p1.jpg" --percent 200 --tiles 2 2 --wrap reflect --thickness 1 in | grep -q '"stored":true' ||
  fail "qvresize set p1"
"$QR" set "$P0/p2.jpg" --percent 200 --ppi 100 --tile-size 5 5 in --overlap 0.5 in | grep -q '"stored":true' ||
  fail "qvresize set p2"
# The same stored settings rendered without a window: the tiles the export must match.
REF="$T/ref"
mkdir -p "$REF" || fail "cannot make $REF"
"$QR" render --stored "$P0/p1.jpg" "$REF/p1.tif" >"$T/p1_tiles.txt" || fail "qvresize render --stored p1: $(cat "$T/p1_tiles.txt")"
[ "$(grep -c '^tile ' "$T/p1_tiles.txt")" = 4 ] || fail "qvresize cut p1 into: $(cat "$T/p1_tiles.txt")"
OUT="$T/out"
mkdir -p "$OUT" || fail "cannot make the output folder"
cat >"$T/full.json" <<JSON
{"name": "Full Size Tiff", "fileType": 3, "saveTo16Bit": true, "dest": 1, "embedMetadata": true,
 "destFolder": {"version": 1, "path": "$OUT", "folder": true}}
JSON
"$QE" preset add --json "$T/full.json" | grep -q '"name":"Full Size Tiff"' || fail "qvexport preset add"

program_unprivileged
menus_start
screenshot export_tiles/grid >/dev/null
export_with_preset "Full Size Tiff" 2 export_tiles/menu_full_size
wait_trace_after "$MARK" "export: ended 0" 180
screenshot export_tiles/done >/dev/null

# p1: four tiles, each 600 x 400 with 300-pixel wings (1 in at 300 ppi), equal to qvresize's.
for tile in C0R0 C1R0 C0R1 C1R1; do
  f="$OUT/p1$tile.tif"
  [ -f "$f" ] || fail "no p1$tile.tif: $(ls "$OUT")"
  [ "$(identify -format '%wx%h' "$f")" = 1200x1000 ] || fail "p1$tile.tif is $(identify -format '%wx%h' "$f")"
  grep -aqF "export: wrote $f" "$T/trace" || fail "no trace of p1$tile.tif"
  psnr=$(compare -metric PSNR "$f" "$REF/p1 $tile.tif" null: 2>&1 | cut -d' ' -f1)
  awk -v p="$psnr" 'BEGIN { exit !(p == "inf" || p > 45) }' || fail "p1$tile.tif is not qvresize's tile (PSNR $psnr)"
done
# The wings mirror the tile's edges: the row just outside the top is the tile's first row.
convert "$OUT/p1C0R0.tif" -crop 600x1+300+299 +repage "$T/wing_row.png" || fail "crop of the wing"
convert "$OUT/p1C0R0.tif" -crop 600x1+300+300 +repage "$T/edge_row.png" || fail "crop of the edge"
[ "$(compare -metric AE "$T/wing_row.png" "$T/edge_row.png" null: 2>&1 | cut -d' ' -f1)" = 0 ] ||
  fail "the top wing of p1C0R0.tif is not the mirror of its edge"

# p2: 1200 x 800 at 100 ppi cut into 500-pixel tiles stepping by 450: three columns, two rows.
for tile in C0R0:500x500 C1R0:500x500 C2R0:300x500 C0R1:500x350 C1R1:500x350 C2R1:300x350; do
  name=${tile%%:*}
  f="$OUT/p2$name.tif"
  [ -f "$f" ] || fail "no p2$name.tif: $(ls "$OUT")"
  [ "$(identify -format '%wx%h' "$f")" = "${tile#*:}" ] || fail "p2$name.tif is $(identify -format '%wx%h' "$f")"
done
[ -f "$OUT/p2.tif" ] && fail "a tiled photo was also written whole"
convert "$OUT/p2C0R0.tif" -crop 50x500+450+0 +repage "$T/left.tif" || fail "crop of the overlap"
convert "$OUT/p2C1R0.tif" -crop 50x500+0+0 +repage "$T/right.tif" || fail "crop of the overlap"
[ "$(compare -metric AE "$T/left.tif" "$T/right.tif" null: 2>&1 | cut -d' ' -f1)" = 0 ] ||
  fail "p2C0R0.tif and p2C1R0.tif do not share their overlap"
convert "$OUT/p2C0R0.tif" -crop 50x500+449+0 +repage "$T/shifted.tif" || fail "crop beside the overlap"
[ "$(compare -metric AE "$T/shifted.tif" "$T/right.tif" null: 2>&1 | cut -d' ' -f1)" = 0 ] &&
  fail "the overlap comparison cannot tell a shifted strip"
grep -q "Cut p1.jpg into 4 tiles" "$OUT/ExportLog.txt" || fail "the log: $(cat "$OUT/ExportLog.txt")"
grep -q "Cut p2.jpg into 6 tiles" "$OUT/ExportLog.txt" || fail "the log: $(cat "$OUT/ExportLog.txt")"
montage "$OUT/p1C0R0.tif" "$OUT/p1C1R0.tif" "$OUT/p1C0R1.tif" "$OUT/p1C1R1.tif" -tile 2x2 -geometry 300x250+4+4 \
  "$SHOTS/p1_tiles.png" 2>/dev/null || fail "montage of p1's tiles"

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
