#!/bin/sh
# Writes seed inputs for fuzz_nrwpreviews into the folder given (default ./nrwpreviews-seeds):
# the nrw files rawgen.py writes and those of the exiftool suite, each after one options byte.
set -eu
out=$(realpath -m "${1:-nrwpreviews-seeds}")
exec sh "$(dirname "$0")/make_previews_seeds.sh" "$out" nrw
