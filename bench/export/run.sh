#!/usr/bin/env bash
# The export of 20 generated 6000 x 4000 JPEGs carrying EXIF, XMP and IPTC, with a preset "full
# size JPEG quality 90, metadata kept", through `qvexport run` (preflight, the runner's road:
# render, name, write through a hidden temporary name, catalogue, reference record; the log), on
# 8 and on 2 processors; a second preset of the same photos in the same run (what it adds); the
# peers in the same run: `vips copy IN OUT[Q=90,keep=exif:xmp:iptc]` and `convert IN -quality 90
# OUT`, one process per file.
# Usage: bench/export/run.sh BUILD   (a release tree with qvexport)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
build=$(cd "${1:?usage: bench/export/run.sh BUILD}" && pwd)
qe="$build/tools/qvexport/qvexport"
[ -x "$qe" ] || { echo "qvexport must be built in $build" >&2; exit 1; }
bench_require "vips" vips
bench_require "convert" convert
bench_require "exiftool" exiftool
bench_work
bench_machine
export QT_QPA_PLATFORM=offscreen
bench_photograph
mkdir -p photos out second peer
convert in.ppm -quality 92 photos/p01.jpg
rm -f in.ppm
exiftool -q -overwrite_original -Make=Bench -Model=B1 -ISO=200 -XMP-dc:Subject=harbour -XMP-dc:Title=Quay \
  -IPTC:Keywords=harbour -IPTC:City=Port photos/p01.jpg
for i in $(seq -w 2 20); do cp photos/p01.jpg "photos/p$i.jpg"; done
cat >full.json <<JSON
{"name": "Full 90", "fileType": 2, "quality": 90, "embedMetadata": true, "dest": 1, "collisionAction": 2,
 "destFolder": {"version": 1, "path": "$PWD/out", "folder": true}}
JSON
cat >second.json <<JSON
{"name": "Full 90 again", "fileType": 2, "quality": 90, "embedMetadata": true, "dest": 1, "collisionAction": 2,
 "destFolder": {"version": 1, "path": "$PWD/second", "folder": true}}
JSON
"$qe" preset add --json full.json >/dev/null
"$qe" preset add --json second.json >/dev/null
# vips before 8.15 has no "keep" option and keeps every block unless told to strip them.
keep=",keep=exif:xmp:iptc"
vips copy photos/p01.jpg "peer/probe.jpg[Q=90$keep]" 2>/dev/null || keep=
ms() { echo $((($(date +%s%N) - $1) / 1000000)); }
total() { tail -n 1 | sed 's/.*"ms":\([0-9.]*\).*/\1/'; }
for cpus in 8 2; do
  list=$([ "$cpus" = 8 ] && echo 2-9 || echo 2-3)
  # The photos and both presets' files are catalogued by a first run (a file new to the catalogue
  # gets its preview made); the timed runs report their own milliseconds.
  taskset -c "$list" "$qe" run --preset "Full 90" --preset "Full 90 again" photos/*.jpg >/dev/null
  ours=$(taskset -c "$list" "$qe" run --preset "Full 90" photos/*.jpg | total)
  both=$(taskset -c "$list" "$qe" run --preset "Full 90" --preset "Full 90 again" photos/*.jpg | total)
  start=$(date +%s%N)
  for f in photos/*.jpg; do taskset -c "$list" vips copy "$f" "peer/v_$(basename "$f")[Q=90$keep]"; done
  peer=$(ms "$start")
  start=$(date +%s%N)
  for f in photos/*.jpg; do taskset -c "$list" convert "$f" -quality 90 "peer/c_$(basename "$f")"; done
  magick=$(ms "$start")
  echo "$cpus processors: qvexport run ${ours} ms, with a second preset ${both} ms, vips copy ${peer} ms," \
    "convert ${magick} ms, ratio $(/usr/bin/python3 -c "print(f'{$ours / $peer:.2f}')")," \
    "second preset adds $(/usr/bin/python3 -c "print(f'{($both - $ours) / $ours:.2f}')") of the first"
done
exiftool -s3 -XMP-dc:Subject -IPTC:City out/p01.jpg
