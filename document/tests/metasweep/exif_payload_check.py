#!/usr/bin/python3
"""`qvtool meta --json N.exif` against `exiftool -j -n N.exif` on the EXIF payloads of the goexif
sample JPEGs (golang-github-rwcarlsen-goexif-dev in scripts/packages.txt).

Each JPEG's EXIF payload (the TIFF structure of its first "Exif" APP1 segment) is copied to
N.exif in a temporary folder; both tools read that block alone. The blocks are then read again
by one qvtool run over all of them, which must give each block's object as its own run did. Every field that both give is
compared through the name table of the metadata cross-check (metacapi/meta_crosscheck.py);
the fields the payload check is about must all be compared somewhere. A value that differs
fails unless it is listed in KNOWN below with the reason."""
import json
import os
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tiff"))
sys.path.insert(0, os.path.join(here, "..", "metacapi"))
from exif_block import tiff_block  # noqa: E402
from meta_crosscheck import EXIFTOOL_NAMES, GPS_TRIPLES, OUR_UNITS, same  # noqa: E402

GOEXIF = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif"
# The fields each payload is checked on; each must be compared at least once over the set.
CHECKED = ["Make", "Model", "DateTimeOriginal", "ExposureTime", "FNumber", "ISOSpeedRatings", "FocalLength",
           "Orientation", "GPSLatitude", "GPSLongitude", "GPSAltitude"]
NAMES = dict(EXIFTOOL_NAMES, Orientation=["IFD0:Orientation"])
# (file name without extension, field) -> why the values differ.
KNOWN = {
    ("2216-11-15-11-46-51-sep-2216-11-15-11-46-51a", "DateTimeOriginal"):
        "the core's dates end with the year 2200, so the year 2216 is refused",
}


def samples():
    found = [os.path.join(GOEXIF, "sample1.jpg")]
    folder = os.path.join(GOEXIF, "samples")
    if os.path.isdir(folder):
        found += [os.path.join(folder, n) for n in sorted(os.listdir(folder)) if n.lower().endswith(".jpg")]
    return [p for p in found if os.path.exists(p)]


def fields_of(ours):
    """The effective value of each field: the Global one, else the one a namespace holds."""
    fields = {}
    for space, values in ours.items():
        if isinstance(values, dict):
            for name, value in values.items():
                if space == "Global" or name not in fields:
                    fields[name] = value
    return fields


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    qvtool = sys.argv[1]
    files = samples()
    if not files:
        print("the goexif samples are missing (golang-github-rwcarlsen-goexif-dev)")
        return 1
    failures, known, compared, singles = [], [], {}, {}
    with tempfile.TemporaryDirectory() as folder:
        os.environ["ZELK_HOME"] = folder
        blocks = []
        for path in files:
            block = tiff_block(open(path, "rb").read())
            if not block:
                continue
            stem = os.path.splitext(os.path.basename(path))[0]
            exif = os.path.join(folder, stem + ".exif")
            open(exif, "wb").write(block)
            blocks.append((stem, exif))
        # exiftool reads all the blocks in one process.
        listing = subprocess.run(["exiftool", "-j", "-n", "-G1"] + [exif for _, exif in blocks], capture_output=True,
                                 check=True).stdout
        by_block = {tags.get("SourceFile"): tags for tags in json.loads(listing)}
        for stem, exif in blocks:
            run = subprocess.run([qvtool, "meta", "--json", exif], capture_output=True, text=True, errors="replace")
            if run.returncode != 0 or "Sanitizer" in run.stderr or "runtime error:" in run.stderr:
                failures.append(f"{stem}: qvtool meta answered {run.returncode}: {run.stderr.strip()[-1500:]}")
                continue
            singles[exif] = json.loads(run.stdout)
            fields = fields_of(singles[exif])
            theirs = by_block[exif]
            checks = []
            for name, tags in NAMES.items():
                tag = next((t for t in tags if t in theirs), None)
                if tag and fields.get(name) is not None:
                    value = OUR_UNITS[name](fields[name]) if name in OUR_UNITS else fields[name]
                    checks.append((name, tag, value, theirs[tag], same(value, theirs[tag])))
                elif tag and (stem, name) in KNOWN:
                    checks.append((name, tag, None, theirs[tag], False))
            for name, tag in GPS_TRIPLES.items():
                triple = fields.get(name)
                if isinstance(triple, list) and tag in theirs and None not in triple:
                    d, m, s = triple
                    checks.append((name, tag, triple, theirs[tag], same(d + m / 60 + s / 3600, abs(float(theirs[tag])))))
            for name, tag, ours, value, ok in checks:
                compared[name] = compared.get(name, 0) + 1
                if ok:
                    continue
                line = f"{stem}: {name} is {ours!r}, exiftool's {tag} {value!r}"
                if (stem, name) in KNOWN:
                    known.append(f"{line} ({KNOWN[stem, name]})")
                else:
                    failures.append(line)
        # All blocks in one process: an array of the same objects, each naming its file.
        together = subprocess.run([qvtool, "meta", "--json"] + list(singles), capture_output=True, text=True)
        objects = json.loads(together.stdout) if together.returncode == 0 else []
        if [o.pop("SourceFile", None) for o in objects] != list(singles) or objects != list(singles.values()):
            failures.append("one run over all blocks does not give each block's own object")
    for line in known:
        print("known:", line)
    for name in CHECKED:
        if not compared.get(name):
            failures.append(f"{name} was compared in no payload")
    for line in failures:
        print("FAIL:", line)
    print(f"{len(files)} payloads; compared: " + ", ".join(f"{k} {v}" for k, v in sorted(compared.items())))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
