#!/bin/sh
# Writes seed inputs for fuzz_png into the folder given (default ./png-seeds): small PNG files
# (gray, gray with alpha, RGB, RGBA, 16-bit, palettes with transparency, 1/2/4-bit, interlaced),
# each after one options byte.
set -eu
out=$(realpath -m "${1:-png-seeds}")
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seed() {  # name options-byte file
  printf "\\$(printf '%03o' "$2")" > "$out/$1"
  cat "$3" >> "$out/$1"
}
convert -size 24x16 plasma:fractal -seed 1 "$work/b.png"
n=0
for args in "PNG24:" "-depth 16 PNG48:" "-alpha set PNG32:" "-colors 16 PNG8:" "-colorspace gray PNG8:" \
            "-interlace PNG PNG24:" "-colorspace gray -depth 1 -define png:bit-depth=1 -define png:color-type=0 PNG:" \
            "-colors 4 -define png:bit-depth=2 -define png:color-type=3 PNG:"; do
  format=${args##* }
  options=${args% *}
  [ "$options" = "$args" ] && options=""
  # shellcheck disable=SC2086
  convert "$work/b.png" $options "$format$work/s$n.png"
  seed "png-$n" $((n % 4)) "$work/s$n.png"
  n=$((n + 1))
done
exit 0
