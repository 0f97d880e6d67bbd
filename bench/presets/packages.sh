#!/bin/bash
# The preset package installer: a generated package of COUNT presets (the store's preset files
# under "Raw Presets") and EXTRAS user borders (Large and Small) installed into a fresh home with
# `qvpresets install` (the installer the program runs, without its question and report); peer in
# the same run on the same processors: `unzip -o` of the same package into a temporary folder and
# `cp -r -n` of it to a support folder (Debian unzip and coreutils), which places files but takes
# nothing into a store. Wall and CPU times from hyperfine.
# usage: bench/presets/packages.sh BUILD [COUNT] [EXTRAS]   (a release tree)
#   CORES=2-3 bench/presets/packages.sh build/release 500 50
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib.sh"
bench_build "packages.sh BUILD [COUNT] [EXTRAS]" "${1:-}"
count=${2:-500}
extras=${3:-50}
cores=${CORES:-2-3}
qp="$build/tools/qvpresets/qvpresets"
[ -x "$qp" ] || { echo "$qp is not built (build the qvpresets target)" >&2; exit 1; }
bench_require "hyperfine unzip" hyperfine unzip
bench_work
bench_machine
/usr/bin/python3 - package.QVPreset "$count" "$extras" <<'PY'
import base64, json, sys, uuid, zipfile
out, count, extras = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
top = str(uuid.uuid4())
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("Bench/", b"")
    z.writestr("Bench/Raw Presets/", b"")
    for i in range(count):
        data = ('<?xml version="1.0"?><plist version="1.0"><dict><key>QVStackArchiveVersion</key><integer>1</integer>'
                '<key>n</key><integer>%d</integer></dict></plist>' % i).encode()
        record = {"format": "zelk-preset", "version": 1, "uuid": str(uuid.uuid4()), "name": "Preset %04d" % i,
                  "usage": 2, "pluginIDs": [], "visible": True, "data": base64.b64encode(data).decode(),
                  "categories": [{"uuid": top, "name": "Bench", "parent": "", "usage": 2, "pluginIDs": []}]}
        z.writestr("Bench/Raw Presets/Preset %04d.qvpreset" % i, json.dumps(record))
    z.writestr("Bench/Borders/", b"")
    z.writestr("Bench/Borders/Frames/", b"")
    for size in ("Large", "Small"):
        z.writestr("Bench/Borders/Frames/%s/" % size, b"")
        for i in range(extras):
            z.writestr("Bench/Borders/Frames/%s/frame%03d.png" % (size, i), bytes(range(256)) * (64 if size == "Large" else 8))
PY
cat >own.sh <<SH
#!/bin/sh
rm -rf "\$ZELK_HOME" && mkdir -p "\$ZELK_HOME"
"$qp" install package.QVPreset >/dev/null
SH
cat >peer.sh <<'SH'
#!/bin/sh
set -e
rm -rf staging support && mkdir -p staging support
unzip -o -q package.QVPreset -d staging
cp -r -n staging/Bench/. support/
SH
chmod +x own.sh peer.sh
taskset -c "$cores" hyperfine --warmup 1 --runs 5 --export-json packages.json \
  -n "qvpresets install ($count presets, $extras extras)" ./own.sh -n "unzip -o + cp -r -n" ./peer.sh
bench_cpu packages.json
