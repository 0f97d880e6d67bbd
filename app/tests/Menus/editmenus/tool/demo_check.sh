#!/bin/sh
# Runs the edit menus' demo on a small raw with the Layer menu open and leaving the module, and
# checks its two menu bars: the edit menus in the bar's order with the Layer menu's entries as a
# one-layer photo allows them, the Filters submenu refilled, then none of the edit menus.
# Arguments: the demo, the screenshot folder, the source tree.
set -eu
DEMO=$1 SHOTS=$2 SRC=$3
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
mkdir -p "$SHOTS"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$t/c.dng" --size 600x400 >/dev/null
"$DEMO" --file "$t/c.dng" --open-menu Layer --leave --shot "$SHOTS/layer_menu.png" --json >"$t/out.json"
/usr/bin/python3 - "$t/out.json" <<'PY'
import json, sys
lines = [l for l in open(sys.argv[1]) if l.startswith("[")]
assert len(lines) == 2, "two menu bars, not %d" % len(lines)
inside, after = (json.loads(l) for l in lines)
titles = [m["title"] for m in inside]
assert titles == ["File", "Edit", "Layer", "Mask", "Photo", "Settings", "View", "Window", "Help"], titles
layer = {e["text"]: e for e in inside[2]["entries"]}
assert layer["Duplicate Layer"]["enabled"] and not layer["Merge Down"]["enabled"], layer
assert [e["text"] for e in layer["Filters"]["submenu"]] == ["No Filters Found"], layer["Filters"]
assert not layer["Filters"]["submenu"][0]["enabled"]
edit = {e["text"]: e for e in inside[1]["entries"]}
assert not edit["Undo"]["enabled"] and not edit["Cut"]["enabled"], edit
left = [m["title"] for m in after]
assert "Layer" not in left and "Mask" not in left, left
assert [m for m in after if m["title"] == "Window" and any(e["text"] == "Solo Mode" for e in m["entries"])] == [], left
print("menus_demo: %s, then %s" % ("|".join(titles), "|".join(left)))
PY
# With the developer menus on: the File menu's developer group (the graphics engines' entries off)
# and the Settings menu's rows for the preset browser's selection (off without one) and import.
"$DEMO" --file "$t/c.dng" --developer --open-menu File --shot "$SHOTS/file_menu_developer.png" --json >"$t/dev.json"
/usr/bin/python3 - "$t/dev.json" <<'PY'
import json, sys
bar = json.loads([l for l in open(sys.argv[1]) if l.startswith("[")][0])
menus = {m["title"]: {e["text"]: e for e in m["entries"]} for m in bar}
file = menus["File"]
for text in ("Save Proxy Jpeg2000...", "Save Proxy From File Jpeg2000...", "Save QVPhoto...",
             "Save Settings to file...", "Log Main View Layer Info...", "RAW Sandbox"):
    assert file[text]["enabled"], text
for text in ("Vulkan Tester", "Dump Preview Backend Frames", "Dump Preview Overlay Frames",
             "Dump Quick Export GPU OpenGL", "Dump Quick Export GPU Vulkan", "Dump Quick Export CPU"):
    assert not file[text]["enabled"], text
settings = menus["Settings"]
for text in ("Apply Selected Preset", "Update Preset with Current Settings...", "Rename Preset...", "Delete Preset"):
    assert not settings[text]["enabled"], text
assert settings["Import Presets..."]["enabled"]
print("menus_demo: the developer group and the preset rows")
PY
