#!/bin/sh
# Makes the review screenshots of editions 1 and 19 in English and German and checks that each
# has the page's own size (not empty) and is not one flat colour.
set -eu
S=$1
OUT=$2
# The pages show folders of the home (the browse cache's, for one): a fixed home, so that the
# pictures are the same on every machine and name no machine's temporary folder. Runs of other
# trees on the same machine take turns on it (a link left in its place is removed, not followed).
ZELK_HOME=/tmp/vintrel-review-home-$(id -u)
export ZELK_HOME
exec 9>>"$ZELK_HOME.lock"
flock 9
rm -rf "$ZELK_HOME"
mkdir -m 700 "$ZELK_HOME"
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
