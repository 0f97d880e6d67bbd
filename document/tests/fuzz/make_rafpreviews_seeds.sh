#!/bin/sh
# Writes seed inputs for fuzz_rafpreviews into the folder given (default ./rafpreviews-seeds):
# the raf files rawgen.py writes and those of the exiftool suite, each after one options byte.
set -eu
out=$(realpath -m "${1:-rafpreviews-seeds}")
exec sh "$(dirname "$0")/make_previews_seeds.sh" "$out" raf
