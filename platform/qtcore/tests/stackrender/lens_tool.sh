#!/bin/sh
# qvstack lens: the installed lens database's makers and a maker's models as JSON, and the lens of
# real camera files matched against it.
set -eu
Q=$1
DATA=$2/exiftool-images
"$Q" lens makers >"${TMPDIR:-/tmp}/lens-makers.$$"
/usr/bin/python3 - "${TMPDIR:-/tmp}/lens-makers.$$" <<'PY'
import json, sys
makers = json.loads(open(sys.argv[1]).readline())["makers"]
assert len(makers) > 10 and makers == sorted(makers) and len(set(makers)) == len(makers), makers[:5]
assert "Nikon" in makers and "Canon" in makers, makers
PY
rm -f "${TMPDIR:-/tmp}/lens-makers.$$"
"$Q" lens models Nikon | grep -q '"Nikkor AF-S 18-70mm f/3.5-4.5G DX IF-ED"' || { echo "the Nikon models lack the 18-70mm"; exit 1; }
if [ -f "$DATA/Nikon.nef" ]; then
  "$Q" lens match "$DATA/Nikon.nef" | grep -q '"match":"Nikkor AF-S 18-70mm f/3.5-4.5G DX IF-ED"' ||
    { echo "Nikon.nef: $("$Q" lens match "$DATA/Nikon.nef")"; exit 1; }
  "$Q" lens match "$DATA/DNG.dng" | grep -q '"match":"Canon EF-S 18-55mm f/3.5-5.6"' ||
    { echo "DNG.dng: $("$Q" lens match "$DATA/DNG.dng")"; exit 1; }
else
  echo "the public test files are not here: the matches of real files are not checked"
fi
"$Q" lens match /etc/hostname >/dev/null 2>&1 && { echo "a file that is not a photo matched"; exit 1; }
echo "lens_tool: ok"
