#!/usr/bin/env bash
# Embedding metadata into 1,000 generated JPEGs (a title, a description, a copyright and three
# keywords) as Embed Metadata writes them, beside exiftool (one process, -overwrite_original) and
# exiv2 (-M) writing the same fields into copies of the same files; and 10,000 reverse look-ups
# in the offline city index (libgeonames0) beside a look at every city.
# Usage: bench/metadata/embed.sh BUILD-FOLDER [COUNT]   (a bench tree with bench_embed)
set -euo pipefail
build=$(cd "${1:?usage: embed.sh BUILD-FOLDER [COUNT]}" && pwd)
count=${2:-1000}
bench=$build/bench/metadata/bench_embed
[ -x "$bench" ] || { echo "no $bench (configure with -DZELK_BUILD_BENCH=ON)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/seed" "$work/ours" "$work/exiftool" "$work/exiv2"
convert -size 1600x1200 plasma:fractal -seed 7 -quality 90 "$work/seed/f.jpg"
for i in $(seq 1 "$count"); do
  for d in ours exiftool exiv2; do cp "$work/seed/f.jpg" "$work/$d/f$i.jpg"; done
done
sync
"$bench" "$work/ours" "$count"
sync
start=$(date +%s%N)
exiftool -q -overwrite_original -XMP:Title="Harbour at dawn" -XMP:Description="Fishing boats leaving the harbour" \
  -XMP:Rights="(c) Vintrel bench" -XMP:Subject=Harbour -XMP:Subject=Boats -XMP:Subject=Dawn "$work/exiftool" >/dev/null
sync
end=$(date +%s%N)
echo "exiftool, $count JPEGs, one process: $(((end - start) / 1000000)) ms"
if command -v exiv2 >/dev/null; then
  start=$(date +%s%N)
  exiv2 -M"set Xmp.dc.title Harbour at dawn" -M"set Xmp.dc.description Fishing boats leaving the harbour" \
    -M"set Xmp.dc.rights (c) Vintrel bench" -M"set Xmp.dc.subject XmpBag Harbour" -M"set Xmp.dc.subject XmpBag Boats" \
    -M"set Xmp.dc.subject XmpBag Dawn" "$work"/exiv2/*.jpg
  sync
  end=$(date +%s%N)
  echo "exiv2 -M, $count JPEGs, one process: $(((end - start) / 1000000)) ms"
fi
