#!/bin/sh
# Writes seed inputs for fuzz_cr2previews into the folder given (default ./cr2previews-seeds):
# the cr2 files rawgen.py writes and those of the exiftool suite, each after one options byte.
set -eu
out=$(realpath -m "${1:-cr2previews-seeds}")
exec sh "$(dirname "$0")/make_previews_seeds.sh" "$out" cr2
