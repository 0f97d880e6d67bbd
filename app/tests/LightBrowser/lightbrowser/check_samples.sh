#!/bin/sh
# The sample photos samplegen.py makes: every file the single-module editions offer, each under 2 MB, and the
# raw ones' embedded previews found by our own reader.
# usage: check_samples.sh SAMPLEGEN QVTOOL
set -e
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
/usr/bin/python3 "$1" "$T"
for f in HDR_Sample_Photo.CR2 Effects_Sample_Photo.CR2 Portrait_Sample_Photo.jpg Stelvo_Sample_Photo.NEF \
         Corvane_Sample_Photo.jpg Resize_Sample_Photo.jpg; do
  [ -s "$T/$f" ] || { echo "FAIL: no $f" >&2; exit 1; }
  [ "$(stat -c %s "$T/$f")" -lt 2097152 ] || { echo "FAIL: $f is 2 MB or more" >&2; exit 1; }
done
for f in HDR_Sample_Photo.CR2 Stelvo_Sample_Photo.NEF; do
  "$2" previews "$T/$f" --extract full "$T/$f.jpg" >/dev/null
  [ "$(head -c 2 "$T/$f.jpg" | od -An -tx1 | tr -d ' ')" = "ffd8" ] || { echo "FAIL: no JPEG preview in $f" >&2; exit 1; }
done
echo "sample photos ok"
