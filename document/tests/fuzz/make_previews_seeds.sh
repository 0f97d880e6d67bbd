#!/bin/sh
# Writes seed inputs for the preview extractors' targets into OUT: the files rawgen.py writes
# whose extension is one of those given, and the exiftool suite's raw files of those
# extensions, each after an options byte (all kinds, thumbnail only, a requested size).
# Usage: make_previews_seeds.sh OUT EXTENSION...
set -eu
out=$(realpath -m "$1")
shift
mkdir -p "$out"
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$here/../../../tests/fixtures/rawgen.py" "$work"
data=${ZELK_TESTDATA_DIR:-$here/../../../tests/data}/exiftool-images
seed() {  # name options-byte file
  printf "\\$(printf '%03o' "$2")" > "$out/$1"
  cat "$3" >> "$out/$1"
}
for ext in "$@"; do
  for f in "$work"/*."$ext" "$data"/*."$ext"; do
    [ -f "$f" ] || continue
    name=$(basename "$f")
    seed "$name-all" 0 "$f"
    seed "$name-thumb" 1 "$f"
    seed "$name-size" 42 "$f"
  done
done
exit 0
