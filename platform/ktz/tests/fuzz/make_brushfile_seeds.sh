#!/bin/sh
# Seeds of the brush files: the fixtures' generated files of the four layouts, and each cut short.
set -eu
out=$1
here=$(cd "$(dirname "$0")" && pwd)
/usr/bin/python3 "$here/../../../../tests/fixtures/brushgen.py" "$out" >/dev/null
for f in "$out"/*.abr; do
  head -c 60 "$f" >"${f%.abr}-cut.abr"
done
