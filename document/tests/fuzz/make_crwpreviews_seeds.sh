#!/bin/sh
# Writes seed inputs for fuzz_crwpreviews into the folder given (default ./crwpreviews-seeds):
# the crw files rawgen.py writes and those of the exiftool suite, each after one options byte.
set -eu
out=$(realpath -m "${1:-crwpreviews-seeds}")
exec sh "$(dirname "$0")/make_previews_seeds.sh" "$out" crw
