#!/bin/sh
# Writes seed inputs for fuzz_rwlpreviews into the folder given (default ./rwlpreviews-seeds):
# the rwl files rawgen.py writes and those of the exiftool suite, each after one options byte.
set -eu
out=$(realpath -m "${1:-rwlpreviews-seeds}")
exec sh "$(dirname "$0")/make_previews_seeds.sh" "$out" rwl
