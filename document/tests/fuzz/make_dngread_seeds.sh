#!/bin/sh
# Writes seed inputs for fuzz_dngread into the folder given (default ./dngread-seeds): the
# synthetic DNG fixtures (sensor mosaic, camera-linear, rendered RGB), each after one options byte
# (some with the bit for three threads).
set -eu
out=$(realpath -m "${1:-dngread-seeds}")
mkdir -p "$out"
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../../..")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$root/tests/fixtures/dnggen.py" linear "$work/linear.dng" --size 24x16
/usr/bin/python3 "$root/tests/fixtures/dnggen.py" rgb "$work/rgb.dng" --size 24x16
/usr/bin/python3 "$root/tests/fixtures/dnggen.py" cfa "$work/cfa.dng" --size 24x16
n=0
for file in "$work"/*.dng; do
  for options in 0 1 4 7 9 14; do
    printf "\\$(printf '%03o' "$options")" > "$out/seed$n"
    cat "$file" >> "$out/seed$n"
    n=$((n + 1))
  done
done
