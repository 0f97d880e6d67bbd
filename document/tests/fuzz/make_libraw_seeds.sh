#!/bin/sh
# Writes seed inputs for fuzz_libraw into the folder given (default ./libraw-seeds): the
# synthetic CFA DNG fixtures and the public suite's DNG, each after one options byte.
set -eu
out=$(realpath -m "${1:-libraw-seeds}")
mkdir -p "$out"
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../../..")
n=0
for file in "$root"/tests/fixtures/dng/*.dng "${ZELK_TESTDATA_DIR:-$root/../shared/testdata}/exiftool-images/DNG.dng"; do
  [ -f "$file" ] || continue
  for options in 0 1 2; do
    printf "\\$(printf '%03o' "$options")" > "$out/seed$n"
    cat "$file" >> "$out/seed$n"
    n=$((n + 1))
  done
done
