#!/bin/sh
# Writes seed inputs for fuzz_pefpreviews into the folder given (default ./pefpreviews-seeds):
# the pef files rawgen.py writes and those of the exiftool suite, each after one options byte.
set -eu
out=$(realpath -m "${1:-pefpreviews-seeds}")
exec sh "$(dirname "$0")/make_previews_seeds.sh" "$out" pef
