#!/bin/sh
# Writes seed inputs for fuzz_arwpreviews into the folder given (default ./arwpreviews-seeds):
# the arw files rawgen.py writes and those of the exiftool suite, each after one options byte.
set -eu
out=$(realpath -m "${1:-arwpreviews-seeds}")
exec sh "$(dirname "$0")/make_previews_seeds.sh" "$out" arw
