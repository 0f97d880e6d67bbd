#!/bin/sh
# Writes seed inputs for fuzz_heic into the folder given (default ./heic-seeds): small HEIC files
# made by heif-enc (plain, with a thumbnail, with transparency, with EXIF orientation 6, and that
# one with a container rotation), each after one options byte; and two grids whose canvas is far
# larger than stored (the reader must decode nothing of them).
set -eu
out=$(realpath -m "${1:-heic-seeds}")
here=$(dirname "$(realpath "$0")")
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seed() {  # name options-byte file
  printf "\\$(printf '%03o' "$2")" > "$out/$1"
  cat "$3" >> "$out/$1"
}
convert -size 40x24 plasma:fractal -seed 3 -depth 8 "$work/s.png"
convert "$work/s.png" -alpha set -channel A -fx i/w +channel -depth 8 "$work/a.png"
convert "$work/s.png" -quality 90 "$work/s.jpg"
exiftool -q -overwrite_original -Orientation#=6 "$work/s.jpg"
heif-enc -q 50 "$work/s.png" -o "$work/plain.heic" >/dev/null
heif-enc -q 50 -t 16 "$work/s.png" -o "$work/thumb.heic" >/dev/null
heif-enc -q 50 "$work/a.png" -o "$work/alpha.heic" >/dev/null
heif-enc -q 50 "$work/s.jpg" -o "$work/exif6.heic" >/dev/null
/usr/bin/python3 "$here/../heic/heic_irot.py" "$work/exif6.heic" "$work/irot.heic" 3
seed heic-plain 0 "$work/plain.heic"
seed heic-plain-16 1 "$work/plain.heic"
seed heic-thumb 4 "$work/thumb.heic"
seed heic-alpha 2 "$work/alpha.heic"
seed heic-exif6 8 "$work/exif6.heic"
seed heic-irot 9 "$work/irot.heic"
seed heic-grid-canvas-past-idat 4 "$here/../heic/grid-canvas-past-idat.heic"
seed heic-grid-canvas-other-data-reference 8 "$here/../heic/grid-canvas-other-data-reference.heic"
exit 0
