#!/bin/sh
# Writes seed inputs for fuzz_mrwpreviews into the folder given (default ./mrwpreviews-seeds):
# the mrw files rawgen.py writes and those of the exiftool suite, each after one options byte.
set -eu
out=$(realpath -m "${1:-mrwpreviews-seeds}")
exec sh "$(dirname "$0")/make_previews_seeds.sh" "$out" mrw
