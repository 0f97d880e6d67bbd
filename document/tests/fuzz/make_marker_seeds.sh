#!/bin/sh
# Writes seed inputs for fuzz_marker into the folder given (default ./marker-seeds): the small
# JPEG files of the JPEG reader's seeds, the goexif sample and corrupt JPEGs when that package
# is installed, and the shared test data's JPEG files, each after one options byte.
set -eu
out=$(realpath -m "${1:-marker-seeds}")
here=$(cd "$(dirname "$0")" && pwd)
sh "$here/make_jpeg_seeds.sh" "$out"
seed() {  # name options-byte file
  printf "\\$(printf '%03o' "$2")" > "$out/$1"
  cat "$3" >> "$out/$1"
}
n=0
goexif=/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif
for f in "$goexif"/sample1.jpg "$goexif"/samples/*.jpg "$goexif"/corrupt/*.jpg; do
  [ -f "$f" ] || continue
  [ "$(stat -c %s "$f")" -le 262144 ] || continue
  seed "goexif-$(basename "$f")" $((n % 32)) "$f"
  n=$((n + 1))
done
# The tree's public test files, unless ZELK_TESTDATA_DIR names another place for them.
data=${ZELK_TESTDATA_DIR:-$here/../../../tests/data}/exiftool-images
for f in "$data"/*.jpg; do
  [ -f "$f" ] || continue
  [ "$(stat -c %s "$f")" -le 262144 ] || continue
  seed "exiftool-$(basename "$f")" $((n % 32)) "$f"
  n=$((n + 1))
done
exit 0
