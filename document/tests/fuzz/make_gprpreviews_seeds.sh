#!/bin/sh
# Writes seed inputs for fuzz_gprpreviews into the folder given (default ./gprpreviews-seeds):
# the gpr files rawgen.py writes and those of the exiftool suite, each after one options byte.
set -eu
out=$(realpath -m "${1:-gprpreviews-seeds}")
exec sh "$(dirname "$0")/make_previews_seeds.sh" "$out" gpr
