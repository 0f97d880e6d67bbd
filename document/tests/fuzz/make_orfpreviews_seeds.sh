#!/bin/sh
# Writes seed inputs for fuzz_orfpreviews into the folder given (default ./orfpreviews-seeds):
# the orf files rawgen.py writes and those of the exiftool suite, each after one options byte.
set -eu
out=$(realpath -m "${1:-orfpreviews-seeds}")
exec sh "$(dirname "$0")/make_previews_seeds.sh" "$out" orf
