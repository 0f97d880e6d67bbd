#!/bin/sh
# Writes seed inputs for fuzz_proxy_records into the folder given (default ./proxy_records-seeds):
# after the first byte that chooses the reader (0 a run description, 1 the proxy info file, 2 a
# tile, 3 a document description), a property list as the peers send it; the document is the
# document framework's demo dictionary.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
demo="$here/../../../../../document/tests/fuzz/demo.plist"
out=$(realpath -m "${1:-proxy_records-seeds}")
mkdir -p "$out"
/usr/bin/python3 - "$demo" "$out" <<'PY'
import plistlib, sys
demo = plistlib.load(open(sys.argv[1], "rb"))
out = sys.argv[2]
def w(name, which, record):
    open(f"{out}/{name}", "wb").write(bytes([which]) + plistlib.dumps(record))
w("run", 0, {"plugins": [{"plugin_path": "Zelk Lumora.app", "plugin_id": "com.tesquali.ktz.processplugin",
                          "plugin_type": 11}],
             "plugin_result": 0, "plugin_product_type": 11, "save_doc": True, "stay_running": False,
             "host_id": 3, "host_supports_resize": True, "ktz_plugin_id": "com.tesquali.emptyplugin",
             "preset_path": "/tmp/run.preset", "preset_type": 1})
w("proxy-info", 1, {"appdata_folder_name": "Zelk Lumora 2023", "user_appdata_folder_name": "Zelk Lumora 2023",
                    "exec_name_mac": "Zelk Lumora 2023", "host_key": "photos",
                    "ktzpluginid_key": "com.tesquali.ktz.processplugin"})
w("tile", 2, {"left": 0, "top": 0, "right": 4, "bottom": 2, "depth": 8, "planes": 4, "rowbytes": 16,
              "tile_height": 2, "raw": bytes(32)})
w("doc", 3, demo)
PY
