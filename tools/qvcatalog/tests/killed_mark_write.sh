#!/bin/sh
# A rating written into a 60 MB JPEG (qvcatalog set --write-file) killed at points spread over
# the write: after the next start the file and the catalogue agree on the rating, and the file
# is a whole JPEG.
#   killed_mark_write.sh QVCATALOG [KILLS]
set -eu
Q=$1
kills=${2:-12}
d=$(mktemp -d)
trap 'kill -9 "${pid:-}" 2>/dev/null || true; rm -rf "$d"' EXIT
export ZELK_HOME="$d/home"
es="$d/es"
fail() { echo "FAIL: $*"; exit 1; }
mkdir "$d/photos"
photo="$d/photos/big.jpg"
/usr/bin/python3 - "$photo" <<'PY'
import sys
import numpy as np
from PIL import Image
noise = np.random.default_rng(1).integers(0, 256, (6000, 5000, 3), dtype=np.uint8)
Image.fromarray(noise).save(sys.argv[1], quality=100)
PY
[ "$(stat -c %s "$photo")" -gt 55000000 ] || fail "the photo is smaller than 55 MB"
"$Q" --datastore "$es" add "$d/photos" >/dev/null || fail "add failed"

file_rating() { # the rating the file's XMP packet holds, 0 when none
  /usr/bin/python3 - "$photo" <<'PY'
import re, sys
data = open(sys.argv[1], "rb").read()
m = re.search(rb"xmp:Rating(?:>|=\")(-?\d)", data)
print(m.group(1).decode() if m else 0)
PY
}
catalogue_rating() {
  "$Q" --datastore "$es" get "$photo" | sed -n 's/.*"rating":\(-\{0,1\}[0-9]*\).*/\1/p'
}
whole_jpeg() {
  /usr/bin/python3 -c "import sys; from PIL import Image; Image.open(sys.argv[1]).load()" "$photo"
}

# How long a whole write takes, start and stop of the process included.
start=$(date +%s%N)
"$Q" --datastore "$es" set --rating 1 --write-file "$photo" >/dev/null || fail "the first write failed"
span=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$(file_rating)" = 1 ] || fail "the first write did not reach the file"

k=1
while [ "$k" -le "$kills" ]; do
  rating=$(( k % 5 + 1 ))
  [ "$rating" = "$(catalogue_rating)" ] && rating=$(( rating % 5 + 1 ))
  # The kill point: spread over the write, a little past its end.
  at=$(( span * k / kills + span / 10 ))
  "$Q" --datastore "$es" set --rating "$rating" --write-file "$photo" >/dev/null 2>&1 &
  pid=$!
  sleep "$(awk "BEGIN { printf \"%.3f\", $at / 1000 }")"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # The next start.
  "$Q" --datastore "$es" info >/dev/null || fail "kill $k: the next start failed"
  c=$(catalogue_rating)
  f=$(file_rating)
  echo "kill $k at ${at} ms of ${span}: catalogue $c, file $f"
  [ "$c" = "$f" ] || fail "kill $k: the catalogue says $c, the file $f"
  whole_jpeg || fail "kill $k: the file is no whole JPEG"
  k=$((k + 1))
done
echo "PASS"
