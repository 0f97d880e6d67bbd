#!/bin/sh
# Writes seed inputs for fuzz_srwpreviews into the folder given (default ./srwpreviews-seeds):
# the srw files rawgen.py writes and those of the exiftool suite, each after one options byte.
set -eu
out=$(realpath -m "${1:-srwpreviews-seeds}")
exec sh "$(dirname "$0")/make_previews_seeds.sh" "$out" srw
