#!/usr/bin/python3
"""Cross-check of the document information dictionary against Python's plistlib.

Usage: doc_plist_check.py QVTOOL

`qvtool doc demo` writes a sample document's dictionary; `qvtool doc roundtrip` rebuilds a
document from it (XML and binary input) and writes the rebuilt document's dictionary, which
must be byte for byte the same. plistlib must load it, and every key must carry the type the
dictionary form gives it: integers (32-bit signed, "blend" a four-character code) and reals
for the densities; keys written always must be present. A refused dictionary makes the
round trip print 1006 and exit with status 1. Exit status 0 when every check holds.
"""

import os
import plistlib
import subprocess
import sys
import tempfile

INT32 = (-2**31, 2**31 - 1)

DOC_INTS = ["doc_15_bit", "mode", "width", "height", "density_unit", "tile_width", "tile_height",
            "out_tile_width", "out_tile_height", "have_mask", "filter_rect_x", "filter_rect_y",
            "filter_rect_width", "filter_rect_height"]
DOC_REALS = ["density_x", "density_y"]
GROUP_INTS = ["layer_id", "depth", "x", "y", "width", "height"]
LAYER_INTS = ["target", "ps_layer_id", "layer_type", "blend", "layer_create_empty"]
MASK_INTS = ["default_color", "enabled", "inverted", "trimask", "position_relative_to_layer", "type"]
CHANNEL_INTS = ["pstype", "type", "depth", "channel_index", "write_channel", "dirty", "target",
                "x", "y", "width", "height", "tile_x", "tile_y", "tile_width", "tile_height"]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def is_int(value):
    return isinstance(value, int) and not isinstance(value, bool) and INT32[0] <= value <= INT32[1]


def check_keys(d, ints, where, reals=(), strings=()):
    for key in ints:
        check(key in d, f"{where}: '{key}' missing")
        if key in d:
            check(is_int(d[key]), f"{where}: '{key}' is not a 32-bit integer: {d[key]!r}")
    for key in reals:
        check(key in d and isinstance(d[key], float), f"{where}: '{key}' is not a real")
    for key in strings:
        if key in d:
            check(isinstance(d[key], str), f"{where}: '{key}' is not a string")


def check_channels(group, where):
    check(isinstance(group.get("channels"), list), f"{where}: 'channels' is not an array")
    for i, channel in enumerate(group.get("channels", [])):
        check_keys(channel, CHANNEL_INTS, f"{where}.channels[{i}]", strings=("doc_name", "channel_id"))


def check_group(group, where, extra_ints=()):
    check(isinstance(group, dict), f"{where} is not a dictionary")
    check_keys(group, GROUP_INTS + list(extra_ints), where, strings=("layer_name",))
    check_channels(group, where)


def check_doc(doc):
    check_keys(doc, DOC_INTS, "document", DOC_REALS, strings=("doc_name", "doc_path"))
    check(isinstance(doc.get("layers"), list), "document: 'layers' is not an array")
    for i, layer in enumerate(doc.get("layers", [])):
        where = f"layers[{i}]"
        check_group(layer, where, LAYER_INTS)
        check(isinstance(layer.get("masks"), list), f"{where}: 'masks' is not an array")
        for j, mask in enumerate(layer.get("masks", [])):
            check_group(mask, f"{where}.masks[{j}]", MASK_INTS)
        if "mask_bug_selector" in layer:
            check(isinstance(layer["mask_bug_selector"], dict), f"{where}: 'mask_bug_selector' is not a dictionary")
    for key in ("alpha", "selection", "new_selection"):
        if key in doc:
            check_group(doc[key], key)


def run(qvtool, *args):
    return subprocess.run([qvtool, *args], capture_output=True, text=True)


def main():
    qvtool = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        d, e = os.path.join(tmp, "d.plist"), os.path.join(tmp, "e.plist")
        r = run(qvtool, "doc", "demo", d)
        check(r.returncode == 0, f"doc demo failed: {r.stderr}")
        r = run(qvtool, "doc", "roundtrip", d, e)
        check(r.returncode == 0, f"doc roundtrip failed: {r.stderr}")
        first, second = open(d, "rb").read(), open(e, "rb").read()
        check(first == second, "the rebuilt document's dictionary differs from the demo's")
        with open(e, "rb") as f:
            doc = plistlib.load(f)
        check_doc(doc)
        check(len(doc.get("layers", [])) == 3, "the demo has three layers")
        check("alpha" in doc and len(doc["alpha"]["channels"]) == 2, "the demo has two alpha channels")
        check("selection" in doc, "the demo has a selection")
        check(any(layer.get("masks") for layer in doc.get("layers", [])), "one demo layer has a layer mask")
        check(any(layer.get("blend") == 0x6D756C20 for layer in doc.get("layers", [])), "'blend' holds 'mul '")

        # Binary input gives the same XML.
        b = os.path.join(tmp, "d.bin.plist")
        with open(b, "wb") as f:
            plistlib.dump(doc, f, fmt=plistlib.FMT_BINARY)
        r = run(qvtool, "doc", "roundtrip", b, e)
        check(r.returncode == 0 and open(e, "rb").read() == first, "binary input does not round-trip")

        # A refused dictionary: code 1006 printed, status 1, an empty document written.
        bad = dict(doc, mode=99)
        with open(b, "wb") as f:
            plistlib.dump(bad, f)
        r = run(qvtool, "doc", "roundtrip", b, e)
        check(r.returncode == 1 and r.stdout.strip() == "1006", f"mode 99 is not refused: {r.returncode} {r.stdout!r}")
        with open(e, "rb") as f:
            empty = plistlib.load(f)
        check(empty.get("layers") == [] and empty.get("mode") == 0, "a refused dictionary gives an empty document")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
