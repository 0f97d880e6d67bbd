#!/bin/sh
# Seeds of fuzz_settings_lists: one valid input of each reader, its selector byte first.
set -e
out=$1
mkdir -p "$out"
/usr/bin/python3 - "$out" <<'PY'
import plistlib, struct, sys, os
out = sys.argv[1]
def write(name, selector, body):
    with open(os.path.join(out, name), "wb") as f:
        f.write(bytes([selector]) + body)
keys = b"".join(struct.pack(">BBq", 1, 1, i) for i in (1, 2, 0, 3))
write("keys", 0, keys)
bookmark = plistlib.dumps({"v": 1, "path": "/photos/a.jpg", "folder": False}, fmt=plistlib.FMT_BINARY)
write("bookmark", 1, bookmark)
entries = [{"v": 1, "path": "/photos/%d.jpg" % i, "folder": False} for i in range(12)]
write("list", 2, plistlib.dumps(entries))
options = {"action": 1, "bit_depth": 8, "resolution": 72, "resolution_unit": 2, "file_format": 3, "smart": 1,
           "color_profile": "sRGB IEC61966-2.1"}
write("options", 3, plistlib.dumps(options))
write("config", 4, b'{"version": 1, "values": {"preview_service": {"log_level": 2, "apply_preset": false}}}')
PY
