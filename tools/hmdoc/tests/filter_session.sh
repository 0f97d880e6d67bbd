#!/bin/sh
# hmdoc edit-session --run-filter over 127.0.0.1: a descriptor in the secondary plug-in folder
# inverts a photo into a second layer on top (the render after the run is the photo inverted,
# within what the ProPhoto render and its sRGB conversion round away); a run cancelled from its
# dialog adds nothing; a filter that fails adds nothing and shows one box.
# usage: filter_session.sh HMDOC QVSETTINGS
set -eu
H=$1 S=$2
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
export ZELK_HOME="$t/home" QT_QPA_PLATFORM=offscreen
mkdir -p "$ZELK_HOME" "$t/plugs" && chmod 700 "$ZELK_HOME"
fail() { echo "FAIL: $*" >&2; exit 1; }
echo '{"name":"Invert All","category":"Tests","runs_in_process":false,"action":"invert"}' >"$t/plugs/invert.qvfilter"
echo '{"name":"Hang","category":"Tests","action":"hang"}' >"$t/plugs/hang.qvfilter"
echo '{"name":"Fails","category":"Tests","action":"fail"}' >"$t/plugs/fail.qvfilter"
"$S" set SecondaryPluginFolderPath "$t/plugs" --as string >/dev/null
"$S" set SecondaryPluginFolder true --as bool >/dev/null
# A fixed picture: a random plasma gives a different worst pixel each run.
convert -size 320x200 -seed 7 plasma: "$t/p.png"
"$H" edit-session "$t/p.png" --render "$t/before.tif" >/dev/null || fail "the photo does not render"
"$H" edit-session "$t/p.png" --run-filter "Invert All" --print-layers --render "$t/r.tif" >"$t/out" || fail "the run"
grep -q '"layerAdded":true' "$t/out" || fail "no layer added: $(cat "$t/out")"
/usr/bin/python3 -c 'import json, sys
doc = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{\"layers\"")][0]
sys.exit(0 if [l["name"] for l in doc["layers"]] == ["p", "p 2"] and doc["target"] == 1 else 1)' "$t/out" ||
  fail "not two layers with the new one on top and the target: $(cat "$t/out")"
/usr/bin/python3 - "$t/before.tif" "$t/r.tif" <<'PY' || fail "the render is not the photo inverted"
import sys
import numpy as np
import tifffile
a = tifffile.imread(sys.argv[1]).astype(float) / 65535
b = tifffile.imread(sys.argv[2]).astype(float) / 65535
worst = np.abs(a[..., :3] + b[..., :3] - 1).max()

print("worst", worst)
sys.exit(0 if worst < 0.2 else 1)
PY
"$H" edit-session "$t/p.png" --run-filter Hang --cancel-after 500 --print-layers >"$t/cancel" || fail "the cancelled run"
grep -q '"ended":true' "$t/cancel" && grep -q '"layerAdded":false' "$t/cancel" || fail "cancel: $(cat "$t/cancel")"
"$H" edit-session "$t/p.png" --run-filter Fails >"$t/fails" || fail "the failing run"
grep -q '"layerAdded":false' "$t/fails" && grep -q '"boxes":\["Running Photoshop Plugin"\]' "$t/fails" || fail "fail: $(cat "$t/fails")"
echo ok
