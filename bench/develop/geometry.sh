#!/usr/bin/env bash
# The geometry pass at full size (the program's own render of a 24 MP raw through qvstack): the
# lens profile of the file's lens + Distortion 30 + vertical perspective 20 + 1.5 degrees of
# rotation, beside the same render with only a crop and its angle (the geometry is one pass either
# way, so the totals should stay close), on processors 0-7 and on 0,1, the load before each. The
# peer: `vips mapim` of the same map (perspective, rotation and distortion; precomputed as an
# image of source positions) over the same decoded picture, against our geometry stage's time.
# Usage: bench/develop/geometry.sh BUILD [RUNS]   (a release tree with tools/qvstack and qvtool)
# CPU_SETS: the processor sets to run on, "0-7 0,1" unless set (the same figures on other sets
# when some processors are kept for something else).
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
bench_build "bench/develop/geometry.sh BUILD [RUNS]" "${1:-}"
runs=${2:-3}
Q="$build/tools/qvstack/qvstack"
[ -x "$Q" ] || { echo "qvstack is not built in $build" >&2; exit 1; }
bench_require "libvips-tools" vips
bench_require "util-linux" taskset
bench_work
bench_machine
/usr/bin/python3 "$bench_root/tests/fixtures/dnggen.py" cfa chart.dng --size 6000x4000 --fill chart --make Nikon \
  --model D70 --lens "AF-S DX 18-70mm" --lens-make Nikon >/dev/null
lens=$("$Q" lens match chart.dng | /usr/bin/python3 -c 'import json, sys; print(json.loads(sys.stdin.readline()).get("match") or "")')
[ -n "$lens" ] || { echo "the installed lens database does not know the chart's lens" >&2; exit 1; }
echo "lens: $lens"
plain=(--crop 100,100,5800,3800,1.5)
bent=(--set LensMaker=Nikon --set "LensModel=$lens" --set RAWDecodeDistortionKey=0.3
      --set PerspectiveTransformVerticalAmount=0.2 --set RotationAngle=1.5)
# The decoded picture the peer maps (the render at the identity, linear light) and the map of
# source positions for each output pixel: the transform's inverse, then the Distortion slider's
# radial map (the lens profile left out: lensfun's model is not the peer's to evaluate).
"$Q" render chart.dng --profile linear --depth 16 --out decoded.tif >/dev/null
vips copy decoded.tif decoded.v
/usr/bin/python3 - <<'PY'
import numpy as np
w, h = 6000, 4000
kv, angle, d = 0.5 * 0.2, np.radians(1.5), 0.3
out = open("map.raw", "wb")
cx, cy = w / 2, h / 2
for y0 in range(0, h, 250):
    y, x = np.mgrid[y0:y0 + 250, 0:w].astype(np.float64)
    qx, qy = x + 0.5 - cx, y + 0.5 - cy
    rx, ry = np.cos(angle) * qx - np.sin(angle) * qy, np.sin(angle) * qx + np.cos(angle) * qy
    den = 1 - kv * ry / cy
    sx, sy = rx / den, ry / den
    f = 1 - 0.1 * d * (sx * sx + sy * sy) / (cx * cx + cy * cy)
    xy = np.stack([cx + sx * f - 0.5, cy + sy * f - 0.5], axis=-1).astype(np.float32)
    out.write(xy.tobytes())
out.close()
PY
vips rawload map.raw map.v 6000 4000 2 --format float
rm -f map.raw
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
# A stage's milliseconds from the render's JSON (nothing when a build does not report it).
ms_of() { /usr/bin/python3 -c 'import json, sys; d = json.loads(sys.stdin.readline())["ms"]; print(d.get(sys.argv[1], ""))' "$1"; }
for cpus in ${CPU_SETS:-0-7 0,1}; do
  echo "cpus $cpus, load $(bench_load)"
  : >plain.txt; : >bent.txt; : >geom.txt; : >geomcpu.txt; : >peer.txt; : >peerwall.txt
  for _ in $(seq "$runs"); do
    taskset -c "$cpus" "$Q" render chart.dng "${plain[@]}" --profile srgb --depth 8 --json --out plain.tif | ms_of render >>plain.txt
    taskset -c "$cpus" "$Q" render chart.dng "${bent[@]}" --profile srgb --depth 8 --json --out bent.tif >bent.json
    ms_of render <bent.json >>bent.txt
    ms_of geometry <bent.json >>geom.txt
    ms_of geometryCpu <bent.json >>geomcpu.txt
    # The peer's processor time (user + system), beside our stage's: its bands' wall time summed
    # over the threads (which counts a band's waits for a processor on a busy machine) and their
    # processor time. The goal's ratio is processor time to processor time.
    /usr/bin/time -f "%e %U %S" -o peer.time taskset -c "$cpus" vips mapim decoded.v mapped.v map.v --interpolate bicubic
    awk '{ printf "%d\n", ($2 + $3) * 1000 }' peer.time >>peer.txt
    awk '{ printf "%d\n", $1 * 1000 }' peer.time >>peerwall.txt
  done
  p=$(median <plain.txt) b=$(median <bent.txt) g=$(median <geom.txt) gc=$(median <geomcpu.txt)
  v=$(median <peer.txt) vw=$(median <peerwall.txt)
  echo "  render, crop and angle only:               $p ms"
  echo "  render, profile + distortion + 20 + 1.5°:  $b ms  (ratio $(awk -v a="$b" -v b="$p" 'BEGIN { printf "%.2f", a / b }'))"
  ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "") print "n/a"; else printf "%.2f", a / b }'; }
  echo "  our geometry stage:                        $gc ms processor, $g ms bands' wall summed"
  echo "  vips mapim of the same map:                $v ms processor, $vw ms wall"
  echo "  ours / peer:                               $(ratio "$gc" "$v") processor to processor, $(ratio "$g" "$v") bands' wall to processor"
done
