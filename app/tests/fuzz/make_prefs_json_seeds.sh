#!/bin/sh
# Seeds of fuzz_prefs_json: one stored value of each reader, its selector byte first.
set -e
out=$1
mkdir -p "$out"
/usr/bin/python3 - "$out" <<'PY'
import json, os, sys
out = sys.argv[1]
def write(name, selector, value):
    with open(os.path.join(out, name), "wb") as f:
        f.write(bytes([selector]) + json.dumps(value, indent=4).encode())
write("path", 0, {"version": 1, "path": "/photos/2026/a.jpg", "folder": False})
write("rules", 1, {"version": 1, "rules": [{"priority": 1, "enabled": True, "type": 1, "action": 1},
                                           {"priority": 2, "enabled": False, "type": 0, "action": 5},
                                           {"priority": 3, "enabled": True, "type": 12, "action": 40}]})
write("rules-out-of-range", 1, {"version": 1, "rules": [{"priority": 2.2e102, "enabled": True, "type": -1e300, "action": 1},
                                                        {"priority": 2147483648, "enabled": True, "type": 1, "action": 1.5}]})
write("presets", 2, {"presets": ["Web", 7, "Print"], "paths": [{"version": 1, "path": "/out", "folder": True}, ""]})
write("metadata", 3, {"copyright": "© 2026", "keywords": ["a", "b"], "rating": 3})
write("pane", 4, {"expanded": True, "items": [{"id": 1}, {"id": 2}], "sort": 4})
write("watermark", 5, {"version": 1, "settings": {"text": "me", "opacity": 40}, "styleID": "s-1"})
PY
