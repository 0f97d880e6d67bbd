#!/bin/sh
# A batch of raws under a 1 GiB address-space limit: a real camera's raw whose sensor data is cut
# short (the shared test files' Nikon.nef) runs LibRaw's interpolation, which allocates inside its
# own worker threads, where a failure cannot be caught and ends the process. Every file of the
# batch answers a line (a picture or a code) and the process ends by itself, never by a signal.
# usage: limited_raws.sh QVPREVIEW TESTDATA
set -u
tool=$1
nikon=$2/exiftool-images/Nikon.nef
[ -r "$nikon" ] || { echo "no $nikon"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/raws" "$work/out" "$work/home"
for i in 1 2 3 4 5 6; do cp "$nikon" "$work/raws/n$i.nef"; done
status=0
(
  ulimit -v 1048576
  ZELK_HOME="$work/home" exec timeout 120 "$tool" render --size 160x120 "$work"/raws/*.nef --out "$work/out"
) >"$work/lines" 2>"$work/errors" || status=$?
if [ "$status" -ge 124 ]; then
  echo "FAIL qvpreview ended with $status under the limit"
  tail -5 "$work/errors"
  exit 1
fi
lines=$(grep -c '"result"' "$work/lines")
if [ "$lines" -ne 6 ]; then
  echo "FAIL $lines result lines for 6 files"
  cat "$work/lines"
  exit 1
fi
if grep -q '/proc/self/fd' "$work/errors"; then
  echo "FAIL a message names a descriptor instead of the file:"
  grep '/proc/self/fd' "$work/errors" | head -3
  exit 1
fi
echo "ok: $(grep -o '"result":[0-9-]*' "$work/lines" | sort | uniq -c | tr '\n' ' ')"
