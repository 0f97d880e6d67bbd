#!/bin/sh
# Writes seed inputs for fuzz_cr3previews into the folder given (default ./cr3previews-seeds):
# the cr3 files rawgen.py writes and those of the exiftool suite, each after one options byte.
set -eu
out=$(realpath -m "${1:-cr3previews-seeds}")
exec sh "$(dirname "$0")/make_previews_seeds.sh" "$out" cr3
