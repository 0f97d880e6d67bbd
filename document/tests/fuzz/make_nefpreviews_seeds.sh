#!/bin/sh
# Writes seed inputs for fuzz_nefpreviews into the folder given (default ./nefpreviews-seeds):
# the nef files rawgen.py writes and those of the exiftool suite, each after one options byte.
set -eu
out=$(realpath -m "${1:-nefpreviews-seeds}")
exec sh "$(dirname "$0")/make_previews_seeds.sh" "$out" nef
