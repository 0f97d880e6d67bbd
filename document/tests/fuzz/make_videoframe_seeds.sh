#!/bin/sh
# Writes seed inputs for fuzz_videoframe into the folder given (default ./videoframe-seeds): small
# clips videogen.py writes and the exiftool suite's movies, each after the byte that names its
# extension (0 .mp4, 1 .avi, 2 .mov).
set -eu
out=$(realpath -m "${1:-videoframe-seeds}")
mkdir -p "$out"
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$here/../../../tests/fixtures/videogen.py" "$work" >/dev/null
data=${ZELK_TESTDATA_DIR:-$here/../../../tests/data}/exiftool-images
seed() {  # name extension-byte file
  printf "\\$(printf '%03o' "$2")" > "$out/$1"
  cat "$3" >> "$out/$1"
}
for f in "$work"/clip.mp4 "$work"/oneframe.mp4 "$work"/bframes.mp4 "$work"/rot90.mp4; do seed "$(basename "$f")" 0 "$f"; done
seed clip.avi 1 "$work/clip.avi"
seed make.mov 2 "$work/make.mov"
for f in "$data"/*.avi; do [ -f "$f" ] && seed "$(basename "$f")" 1 "$f"; done
for f in "$data"/*.mov; do [ -f "$f" ] && seed "$(basename "$f")" 2 "$f"; done
exit 0
