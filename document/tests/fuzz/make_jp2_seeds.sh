#!/bin/sh
# Writes seed inputs for fuzz_jp2 into the folder given (default ./jp2-seeds): bare JPEG 2000
# codestreams of the target sizes the target makes (gray, RGB, RGBA; 8 and 16 bits; lossless,
# lossy, tiled), each after the options byte that picks a matching target image.
set -eu
out=$(realpath -m "${1:-jp2-seeds}")
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seed() {  # name options-byte file
  printf "\\$(printf '%03o' "$2")" > "$out/$1"
  cat "$3" >> "$out/$1"
}
convert -size 32x24 plasma:fractal -seed 1 -depth 8 "$work/rgb.ppm"
convert "$work/rgb.ppm" -colorspace gray "$work/gray.pgm"
convert "$work/rgb.ppm" -depth 16 "$work/rgb16.ppm"
# Options byte: bits 0-1 the size (0: 32x24), bits 2-3 the planes (0: 1, 1: 3), bit 4 16-bit.
# Three resolutions: OpenJPEG's default of six needs sides of 32 or more, and these are 24 high.
opj_compress -quiet -i "$work/rgb.ppm" -o "$work/a.j2k" -n 3 && seed rgb 4 "$work/a.j2k"
opj_compress -quiet -i "$work/rgb.ppm" -o "$work/b.j2k" -n 3 -r 20 -t 16,16 && seed rgb-lossy-tiled 4 "$work/b.j2k"
opj_compress -quiet -i "$work/gray.pgm" -o "$work/c.j2k" -n 3 && seed gray 0 "$work/c.j2k"
opj_compress -quiet -i "$work/rgb16.ppm" -o "$work/d.j2k" -n 3 && seed rgb16 20 "$work/d.j2k"
opj_compress -quiet -i "$work/rgb.ppm" -o "$work/e.j2k" -n 2 -p RPCL && seed rgb-rpcl 4 "$work/e.j2k"
exit 0
