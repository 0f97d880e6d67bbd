#!/bin/sh
# Writes seed inputs for fuzz_docinfo into the folder given (default ./docinfo-seeds): the
# dictionary `qvtool doc demo` writes (kept beside this script), the same in binary form, a
# single channel dictionary and a document with a mask-bug selector and a new selection.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=$(realpath -m "${1:-docinfo-seeds}")
mkdir -p "$out"
cp "$here/demo.plist" "$out/demo.plist"
/usr/bin/python3 - "$here/demo.plist" "$out" <<'PY'
import plistlib, sys
demo = plistlib.load(open(sys.argv[1], "rb"))
out = sys.argv[2]
def w(name, value, fmt=plistlib.FMT_XML):
    open(f"{out}/{name}", "wb").write(plistlib.dumps(value, fmt=fmt))
w("demo-binary.plist", demo, plistlib.FMT_BINARY)
w("channel.plist", demo["alpha"]["channels"][0])
extra = dict(demo, doc_path="/photos/sea.tif", doc_15_bit=2, new_selection=demo["selection"])
extra["layers"] = [dict(demo["layers"][0], mask_bug_selector={"mode": 1, "feather": 2.5})] + demo["layers"][1:]
w("extra.plist", extra)
PY
