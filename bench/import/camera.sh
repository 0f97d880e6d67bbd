#!/usr/bin/env bash
# The import from a camera: a "camera" of 200 generated 6 MP JPEGs (ten pictures under 200 names,
# each with its own EXIF date) served by libgphoto2's Directory Browse camlib (ZELK_TEST_CAMERAS, as
# the tests serve one: the folder's ".present" file is the cable), imported by `qvimport run
# --camera ID --dest DIR` (the camera found, listed, each file read through libgphoto2 into the
# private transfer folder, copied under a temporary name, synced, renamed into place, catalogued)
# against, in the same run on the same processors, `gphoto2 --camera "Directory Browse" --port
# disk:DIR --get-all-files` into another folder (the same library's reads, nothing catalogued):
# both byte for byte equal to the camera's files. Then `qvimport capture-date --shift 3` of 50
# photos against `exiftool -AllDates+=3` on copies of them: the same new date for all 50.
# Wall and processor seconds through hyperfine (three runs each, a fresh home and an empty folder
# before each run).
# Usage: bench/import/camera.sh BUILD   (a release tree with qvimport)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
build=$(cd "${1:?usage: bench/import/camera.sh BUILD}" && pwd)
qi="$build/tools/qvimport/qvimport"
[ -x "$qi" ] || { echo "qvimport must be built in $build" >&2; exit 1; }
bench_require "imagemagick" convert
bench_require "libimage-exiftool-perl" exiftool
bench_require "gphoto2" gphoto2
bench_require "hyperfine" hyperfine
bench_work
bench_machine
export QT_QPA_PLATFORM=offscreen
count=${CAMERA_BENCH_PHOTOS:-200}
runs=${CAMERA_BENCH_RUNS:-3}
cpus=${CAMERA_BENCH_CPUS:-2-9}

# ---- the camera ----
bench_photograph
cam="$PWD/Bench Cam"
mkdir -p "$cam/DCIM/100BENCH"
for d in $(seq 0 9); do
  convert in.ppm -roll "+$((d * 97))+$((d * 53))" -resize 3000x2000 -quality 92 "base$d.jpg"
  exiftool -q -overwrite_original "-AllDates=2026:05:$(printf %02d $((d + 10))) 22:$(printf %02d $((d * 5))):00" "base$d.jpg"
done
rm -f in.ppm
for i in $(seq 1 "$count"); do cp "base$((i % 10)).jpg" "$cam/DCIM/100BENCH/IMG_$(printf %04d "$i").JPG"; done
: >"$cam/.present"
echo "camera: $count JPEGs of 3000 x 2000, $(du -sm "$cam" | cut -f1) MB"
export ZELK_STARTUP_TRACE=1 ZELK_TEST_CAMERAS="$cam"
id=$("$qi" cameras | /usr/bin/python3 -c 'import json, sys; print(json.loads(sys.stdin.readline())["id"])')
echo "camera id: $id"

# ---- the import against gphoto2's --get-all-files ----
cat >ours.sh <<SH
#!/bin/sh
exec taskset -c "$cpus" "$qi" run --camera "$id" --dest "$PWD/ours" >"$PWD/ours.json"
SH
cat >peer.sh <<SH
#!/bin/sh
cd "$PWD/peer" && exec taskset -c "$cpus" gphoto2 --quiet --camera "Directory Browse" --port "disk:$cam" --get-all-files >/dev/null
SH
# The same with its files on the disk before it ends (ours syncs each copy before it takes its name).
cat >synced.sh <<SH
#!/bin/sh
cd "$PWD/peer" && taskset -c "$cpus" gphoto2 --quiet --camera "Directory Browse" --port "disk:$cam" --get-all-files >/dev/null &&
  exec taskset -c "$cpus" sync -- *
SH
chmod +x ours.sh peer.sh synced.sh
hyperfine --style basic --runs "$runs" --export-json ours.hf.json \
  --prepare "rm -rf '$PWD/ours' '$ZELK_HOME' && mkdir -p '$PWD/ours' '$ZELK_HOME' && sync" -n "qvimport run --camera" ./ours.sh
hyperfine --style basic --runs "$runs" --export-json peer.hf.json \
  --prepare "rm -rf '$PWD/peer' && mkdir -p '$PWD/peer' && sync" -n "gphoto2 --get-all-files" ./peer.sh
hyperfine --style basic --runs "$runs" --export-json synced.hf.json \
  --prepare "rm -rf '$PWD/peer' && mkdir -p '$PWD/peer' && sync" -n "gphoto2 --get-all-files, then sync of its files" ./synced.sh
imported=$(grep -c '"code":0' ours.json || true)
[ "$imported" = "$count" ] || { echo "qvimport imported $imported of $count:" >&2; tail -3 ours.json >&2; exit 1; }
# Both folders against the camera, file by file (ours may lay them in subfolders: found by name).
differ=0
for f in "$cam"/DCIM/100BENCH/*.JPG; do
  name=$(basename "$f")
  mine=$(find ours -name "$name" -type f | head -n 1)
  { [ -n "$mine" ] && cmp -s "$f" "$mine" && cmp -s "$f" "peer/$name"; } || { differ=$((differ + 1)); echo "differs: $name" >&2; }
done
echo "files equal byte for byte to the camera's: $((count - differ)) of $count (ours and gphoto2's)"
bench_cpu ours.hf.json peer.hf.json synced.hf.json
/usr/bin/python3 - ours.hf.json peer.hf.json synced.hf.json <<'PY'
import json, sys
ours, peer, synced = (json.load(open(p))["results"][0] for p in sys.argv[1:])
cpu = lambda r: r["user"] + r["system"]
print(f"ratio ours / gphoto2: wall {ours['median'] / peer['median']:.2f} (medians {ours['median']:.2f} s, {peer['median']:.2f} s),"
      f" processor {cpu(ours) / cpu(peer):.2f}; ours / gphoto2 with sync: wall {ours['median'] / synced['median']:.2f}"
      f" (median {synced['median']:.2f} s), processor {cpu(ours) / cpu(synced):.2f}")
PY
[ "$differ" = 0 ] || exit 1

# ---- capture dates shifted by three hours: ours against exiftool on copies ----
unset ZELK_TEST_CAMERAS
rm -rf ours peer "$ZELK_HOME"
mkdir -p dates/ours dates/peer "$ZELK_HOME"
for i in $(seq 1 50); do
  cp "base$((i % 10)).jpg" "dates/ours/D_$(printf %03d "$i").jpg"
  cp "base$((i % 10)).jpg" "dates/peer/D_$(printf %03d "$i").jpg"
done
# The photos catalogued first (the dialog works on catalogued photos); only the write is timed.
start=$(date +%s%N)
taskset -c "$cpus" "$qi" capture-date dates/ours/*.jpg --shift 0 >/dev/null 2>&1 || true
catalogue_ms=$((($(date +%s%N) - start) / 1000000))
start=$(date +%s%N)
taskset -c "$cpus" "$qi" capture-date dates/ours/*.jpg --shift 3 >dates/ours.json 2>/dev/null
ours_ms=$((($(date +%s%N) - start) / 1000000))
start=$(date +%s%N)
taskset -c "$cpus" exiftool -q -overwrite_original -AllDates+=3 dates/peer/*.jpg
peer_ms=$((($(date +%s%N) - start) / 1000000))
exiftool -q -s3 -d '%Y-%m-%dT%H:%M:%S' -p '$FileName $DateTimeOriginal' dates/peer/*.jpg | sort >dates/peer.list
/usr/bin/python3 - dates/ours.json dates/peer.list <<'PY'
import json, os, sys
ours = {}
for line in open(sys.argv[1]):
    row = json.loads(line)
    ours[os.path.basename(row["photo"])] = row["new"][:19]
peer = dict(line.split() for line in open(sys.argv[2]) if line.strip())
same = sum(1 for name, date in peer.items() if ours.get(name) == date)
print(f"capture dates equal to exiftool's: {same} of {len(peer)} (ours wrote {len(ours)})")
if same != len(peer):
    for name in sorted(peer)[:3]:
        print(f"  {name}: ours {ours.get(name)} exiftool {peer[name]}", file=sys.stderr)
    sys.exit(1)
PY
echo "capture-date --shift 3 of 50 photos: ours ${ours_ms} ms (after cataloguing them, ${catalogue_ms} ms), exiftool -AllDates+=3 ${peer_ms} ms"
