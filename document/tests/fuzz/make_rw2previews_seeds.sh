#!/bin/sh
# Writes seed inputs for fuzz_rw2previews into the folder given (default ./rw2previews-seeds):
# the rw2 files rawgen.py writes and those of the exiftool suite, each after one options byte.
set -eu
out=$(realpath -m "${1:-rw2previews-seeds}")
exec sh "$(dirname "$0")/make_previews_seeds.sh" "$out" rw2
