#!/bin/sh
# Writes seed inputs for fuzz_previews_dng into the folder given (default ./previews_dng-seeds):
# the DNG files rawgen.py writes and the exiftool suite's DNG.dng, each after one options byte.
set -eu
out=$(realpath -m "${1:-previews_dng-seeds}")
here=$(dirname "$0")
exec sh "$here/make_previews_seeds.sh" "$out" dng
