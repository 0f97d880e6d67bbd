#!/bin/sh
# Makes the review screenshots of editions 1 and 19 in English and German and checks that each
# has the page's own size (not empty) and is not one flat colour.
set -eu
S=$1
OUT=$2
ZELK_HOME=$(mktemp -d)
export ZELK_HOME
trap 'rm -rf "$ZELK_HOME"' EXIT
for lang in en de; do
  for edition in 1 19; do
    dir="$OUT/$lang/edition-$edition"
    rm -rf "$dir"
    "$S" --edition "$edition" --lang "$lang" --out "$dir"
    for png in "$dir"/*.png; do
      /usr/bin/python3 - "$png" <<'PY'
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
w, h = image.size
assert w >= 100 and h >= 100, (sys.argv[1], image.size)
colours = image.getcolors(maxcolors=4)
assert colours is None or len(colours) > 1, (sys.argv[1], "one colour")
PY
    done
  done
done
echo ok
