#!/bin/sh
# Writes seed inputs for fuzz_exifblock into the folder given (default ./exifblock-seeds): the
# same EXIF blocks and TIFF structures as the TIFF structure target's seeds.
set -eu
out=$(realpath -m "${1:-exifblock-seeds}")
here=$(cd "$(dirname "$0")" && pwd)
sh "$here/make_tiff_seeds.sh" "$out"
