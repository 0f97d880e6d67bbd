#!/bin/bash
# The extras import: COUNT generated 3000 x 2000 borders (PNG with transparency) imported into a
# user category with `qvassets import` (a standard PNG and a 512-pixel small PNG each, through the
# format framework); peer in the same run on the same processors: `vipsthumbnail -s 512` of the
# same files plus `cp` of each (libvips-tools), the same two files per border. Wall and CPU times
# from hyperfine.
# usage: bench/assets/import.sh BUILD [COUNT]   (a release tree)
#   CORES=2-3 bench/assets/import.sh build/release 200
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib.sh"
bench_build "import.sh BUILD [COUNT]" "${1:-}"
count=${2:-200}
cores=${CORES:-2-3}
qa="$build/tools/qvassets/qvassets"
[ -x "$qa" ] || { echo "$qa is not built (build the qvassets target)" >&2; exit 1; }
bench_require "hyperfine libvips-tools" hyperfine vipsthumbnail
bench_work
bench_machine
mkdir -p src
/usr/bin/python3 - src "$count" <<'PY'
import os, sys
import numpy as np
from PIL import Image
out, count = sys.argv[1], int(sys.argv[2])
h, w = 2000, 3000
y, x = np.mgrid[0:h, 0:w].astype(np.float32)
rgb = np.stack([128 + 100 * np.sin(x / 300), 128 + 90 * np.cos(y / 200), 128 + 60 * np.sin((x + y) / 500)], axis=2)
edge = np.minimum(np.minimum(x, w - 1 - x), np.minimum(y, h - 1 - y))
alpha = np.clip(255 - edge * 2, 0, 255)  # opaque at the edge, clear in the middle
first = os.path.join(out, "border0000.png")
Image.fromarray(np.dstack([rgb, alpha]).clip(0, 255).astype(np.uint8), "RGBA").save(first, compress_level=6)
data = open(first, "rb").read()
for i in range(1, count):
    open(os.path.join(out, "border%04d.png" % i), "wb").write(data)
PY
cat >peer.sh <<'SH'
#!/bin/sh
set -e
rm -rf peer && mkdir -p peer/Small
for f in src/*.png; do cp "$f" peer/; vipsthumbnail -s 512 -o "$PWD/peer/Small/%s.png" "$f"; done
SH
cat >own.sh <<SH
#!/bin/sh
rm -rf "\$ZELK_HOME/.local/share/Zelk"
"$qa" import borders Bench src/*.png >/dev/null
SH
chmod +x peer.sh own.sh
taskset -c "$cores" hyperfine --warmup 0 --runs 3 --export-json import.json -n "qvassets import ($count)" ./own.sh \
  -n "vipsthumbnail -s 512 + cp ($count)" ./peer.sh
bench_cpu import.json
