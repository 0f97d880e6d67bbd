#!/bin/sh
# The photo library's edit road timed (release tree): (1) an 8 MB JPEG pulled by
# "get_doc_file_contents" and pushed back by "save_jpeg_data" against curl fetching the same file
# from python's http.server on 127.0.0.1; (2) a 24 MP three-layer document by the tile route against
# the same bytes as one body; (3) from the extension's start to "proxy: run started" with no
# Vintrel running, under a private X server.
#   bench/proxy/run.sh BUILD_DIR
set -eu
build=$(realpath "${1:?usage: run.sh BUILD_DIR}")
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/zelk-proxybench-XXXXXX)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
export ZELK_HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$ZELK_HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"
/usr/bin/python3 - "$work/photo.jpg" <<'PY'
import sys
import numpy
from PIL import Image
rng = numpy.random.default_rng(1)
y, x = numpy.mgrid[0:4000, 0:6000]
rgb = numpy.stack([x % 256, y % 256, (x + y) % 256], axis=-1).astype(numpy.int16)
rgb += rng.integers(-24, 25, size=rgb.shape, dtype=numpy.int16)
Image.fromarray(numpy.clip(rgb, 0, 255).astype(numpy.uint8)).save(sys.argv[1], quality=92)
PY
size=$(stat -c %s "$work/photo.jpg")
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
(cd "$work" && exec /usr/bin/python3 -m http.server --bind 127.0.0.1 "$port" >/dev/null 2>&1) &
server=$!
for i in $(seq 50); do curl -s -o /dev/null "http://127.0.0.1:$port/photo.jpg" && break; sleep 0.1; done
curl_ms=$(for i in 1 2 3 4 5 6 7 8 9; do curl -s -o /dev/null -w '%{time_total}\n' "http://127.0.0.1:$port/photo.jpg"; done |
  sort -n | sed -n 5p | awk '{ printf "%.2f", $1 * 1000 }')
set -- $("$build/bench/proxy/bench_proxy" "$work/photo.jpg" 9)
pull=$4
push=$6
echo "1 file route, $size bytes: get_doc_file_contents $pull ms ($(awk -v a="$pull" -v b="$curl_ms" 'BEGIN { printf "%.2f", a / b }') x curl), save_jpeg_data $push ms ($(awk -v a="$push" -v b="$curl_ms" 'BEGIN { printf "%.2f", a / b }') x curl), curl $curl_ms ms"
# 2: a 24 MP three-layer 8-bit document (the document framework's demo grown to 6000 x 4000, each
# layer RGB with transparency, no masks, alpha channels or selection) read in 512 x 512 tiles,
# against the same bytes as one body over the same link.
/usr/bin/python3 - "$src/document/tests/fuzz/demo.plist" "$work/doc24.plist" <<'PY'
import copy, plistlib, sys
demo = plistlib.load(open(sys.argv[1], "rb"))
doc = {k: v for k, v in demo.items() if k not in ("alpha", "selection")}
doc.update(width=6000, height=4000, tile_width=512, tile_height=512, out_tile_width=512, out_tile_height=512)
layers = []
for i in range(3):
    layer = copy.deepcopy(demo["layers"][0])
    layer.update(x=0, y=0, width=6000, height=4000, masks=[], ps_layer_id=10 + i, layer_id=10 + i, target=int(i == 2))
    for channel in layer["channels"]:
        channel.update(x=0, y=0, width=6000, height=4000)
    layers.append(layer)
doc["layers"] = layers
plistlib.dump(doc, open(sys.argv[2], "wb"))
PY
set -- $("$build/bench/proxy/bench_proxy_tiles" "$work/doc24.plist" 5)
echo "2 tile route, $2 bytes in tiles: $4 ms, as one body $6 ms ($(awk -v a="$4" -v b="$6" 'BEGIN { printf "%.2f", a / b }') x)"
# 3: a fresh home, the helper serving, no Vintrel running; the extension started and the time to
# the program's "proxy: run started" taken from the start-up trace.
app="$ZELK_HOME/opt/Zelk Lumora 2023/Zelk Lumora 2023.app"
mkdir -p "$(dirname "$app")" "$ZELK_HOME/Pictures"
"$build/tools/qvsettings/qvsettings" set ShowFirstRun/ShowFirstRunBrowse false --as bool DidShowDoubleClickDlg true --as bool >/dev/null
printf '#!/bin/sh\nZELK_STARTUP_TRACE=1 exec "%s" "$@" 2>>"%s/trace" >/dev/null\n' "$build/app/Vintrel" "$work" >"$app"
chmod 0755 "$app"
"$src/scripts/with-xvfb.sh" --window-manager sh -c '
  "$0/app/ZelkHelper" >/dev/null 2>&1 & helper=$!
  until [ -s "$ZELK_HOME/.local/share/Zelk/Zelk Lumora 2023/HelperServerData.plist" ]; do sleep 0.05; done
  start=$(date +%s%N)
  APP_SANDBOX_CONTAINER_ID=x "$0/app/ZelkCorvanePhotos" --input "$1/photo.jpg" --output "$1/out.jpg" \
    --adjustment-out "$1/adj.plist" --timeout 120 >/dev/null 2>&1 & ext=$!
  until grep -q "proxy: run started" "$1/trace" 2>/dev/null; do sleep 0.02; done
  end=$(date +%s%N)
  echo "3 extension start to run started: $(( (end - start) / 1000000 )) ms on $(nproc) processors"
  kill "$ext" 2>/dev/null
  vintrel=$(/usr/bin/python3 -c "import plistlib,sys; print(plistlib.load(open(sys.argv[1],\"rb\"))[\"pid\"])" \
    "$ZELK_HOME/.local/share/Zelk/Zelk Lumora 2023/ServerData.plist" 2>/dev/null || true)
  [ -n "$vintrel" ] && kill "$vintrel" 2>/dev/null
  kill "$helper" 2>/dev/null; wait "$helper" 2>/dev/null
' "$build" "$work"
