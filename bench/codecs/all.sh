#!/usr/bin/env bash
# Every codec benchmark of this folder one after the other, in one run on the same core: the
# everyday codecs against their peers (table.sh), TIFF, PNG and JPEG 2000 against ImageMagick and
# OpenJPEG (run.sh), the camera raw readers (raw.sh), DNG files (dng.sh), and large images within
# the image budget (memory.sh, on every processor).
# Usage: bench/codecs/all.sh BUILD-FOLDER [CORE] [RUNS]   (a release tree; CORE defaults to 3)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for script in table.sh run.sh raw.sh dng.sh; do
  echo "== $script"
  "$here/$script" "$@"
done
echo "== memory.sh"
"$here/memory.sh" "$1"
