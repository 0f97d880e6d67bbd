#!/usr/bin/python3
"""Compares `qvtool exif-dump` with libtiff's tiffdump: the same chain of directories
(offsets and next offsets) and, for every entry qvtool keeps, the same tag, type and count.
JPEG files are compared through their EXIF block written to a TIFF file of its own."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from exif_block import find_testdata, tiff_block  # noqa: E402

QVTOOL = sys.argv[1]
TESTDATA = find_testdata()
EXIFTOOL_IMAGES = os.path.join(TESTDATA, "exiftool-images")
GOEXIF = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif"
FILES = [
    os.path.join(EXIFTOOL_IMAGES, n)
    for n in ("ExifTool.tif", "GeoTiff.tif", "DNG.dng", "CanonRaw.cr2", "Nikon.nef", "Canon.jpg", "GPS.jpg")
] + [os.path.join(GOEXIF, n) for n in ("sample1.jpg", "samples/f6-exif.jpg", "samples/has-lens-info.jpg")]

DIR_RE = re.compile(r"^Directory (\d+): offset (\d+) .*next (\d+)")
TD_ENTRY_RE = re.compile(r"\((\d+)\)(?: \(0x[0-9a-f]+\))? [A-Z]+ \((\d+)\) (\d+)<")
TD_ENTRY_RE2 = re.compile(r"^(\d+) \(0x[0-9a-f]+\) [A-Z]+ \((\d+)\) (\d+)<")
QV_ENTRY_RE = re.compile(r"^  tag (\d+) \(0x[0-9a-f]+\) \S+ \S+ \((\d+)\) count (\d+)")


def tiff_file(path, work):
    """The file itself when it is TIFF-based, else its JPEG EXIF block written to a file."""
    data = open(path, "rb").read()
    if data[:2] in (b"II", b"MM"):
        return path
    block = tiff_block(data)
    if block is None:
        return None
    out = os.path.join(work, os.path.basename(path) + ".tif")
    open(out, "wb").write(block)
    return out


def parse(text, entry_res):
    dirs = []
    for line in text.splitlines():
        m = DIR_RE.match(line)
        if m:
            dirs.append({"offset": int(m.group(2)), "next": int(m.group(3)), "entries": {}})
            continue
        if not dirs:
            continue
        for rx in entry_res:
            m = rx.search(line)
            if m:
                dirs[-1]["entries"][int(m.group(1))] = (int(m.group(2)), int(m.group(3)))
                break
    return dirs


def main():
    if not shutil.which("tiffdump"):
        print("tiffdump (libtiff-tools, in scripts/packages.txt) is not installed")
        return 1
    failures = 0
    checked = 0
    with tempfile.TemporaryDirectory() as work:
        for path in FILES:
            if not os.path.exists(path):
                print(f"FAIL {path}: fixture missing")
                failures += 1
                continue
            block = tiff_file(path, work)
            if not block:
                print(f"FAIL {path}: no TIFF structure found")
                failures += 1
                continue
            td = subprocess.run(["tiffdump", block], capture_output=True, text=True, errors="replace")
            qv = subprocess.run([QVTOOL, "exif-dump", block], capture_output=True, text=True, errors="replace")
            if qv.returncode != 0:
                print(f"FAIL {path}: qvtool exit {qv.returncode}\n{qv.stderr}")
                failures += 1
                continue
            ref = parse(td.stdout, [TD_ENTRY_RE2, TD_ENTRY_RE])
            ours = parse(qv.stdout, [QV_ENTRY_RE])
            if [(d["offset"], d["next"]) for d in ours] != [(d["offset"], d["next"]) for d in ref]:
                print(f"FAIL {path}: directories {[(d['offset'], d['next']) for d in ours]} "
                      f"!= tiffdump {[(d['offset'], d['next']) for d in ref]}")
                failures += 1
                continue
            for n, (o, r) in enumerate(zip(ours, ref)):
                for tag, (typ, count) in o["entries"].items():
                    checked += 1
                    if r["entries"].get(tag) != (typ, count):
                        print(f"FAIL {path} directory {n} tag {tag}: ({typ}, {count}) != tiffdump {r['entries'].get(tag)}")
                        failures += 1
            print(f"ok {os.path.basename(path)}: {len(ours)} directories")
    print(f"{checked} entries compared, {failures} failures")
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
