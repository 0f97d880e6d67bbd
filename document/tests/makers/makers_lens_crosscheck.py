#!/usr/bin/python3
# The lens named by `qvtool previews --json` on rawgen.py's maker files against the lens another
# reader names from the same enciphered maker notes (exiftool's LensID, or for Sony's E-mount
# block its LensType3): agreeing names prove the cipher and lens tables.
# Usage: makers_lens_crosscheck.py QVTOOL RAWGEN
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'common'))
from exiftool_session import ExifTool  # noqa: E402

QVTOOL, RAWGEN = sys.argv[1], sys.argv[2]
# File, exiftool tag naming the lens.
FILES = [("canon.cr2", "LensID"), ("nikon.nef", "LensID"), ("nikon-0800.nef", "LensID"), ("sony.arw", "LensType3"),
         ("fault-note-self-pointer.cr2", "LensID"), ("fault-sony-focus-without-focal.arw", "LensType3")]


def normal(name):
    """Lens names compared without the maker's prefix, case and the aperture's spelling."""
    name = name.lower()
    name = re.sub(r"^(nikon|canon|sony) (?=(af|nikkor|ef|e |fe))", "", name)
    return re.sub(r"\bf/?(\d)", r"f\1", name).strip()


def main():
    failures = []
    exiftool = ExifTool()  # one process for every file: its start costs more than a read
    with tempfile.TemporaryDirectory() as out:
        subprocess.run(["/usr/bin/python3", RAWGEN, out], check=True)
        for name, tag in FILES:
            path = out + "/" + name
            run = subprocess.run([QVTOOL, "previews", path, "--json"], capture_output=True, text=True)
            try:
                ours = json.loads(run.stdout).get("lensModel")
            except ValueError:
                failures.append("%s: qvtool gave no JSON (%s)" % (name, run.stderr.strip()))
                continue
            theirs = exiftool(["-s3", "-" + tag], path).decode(errors="replace").strip()
            if not theirs or not ours or normal(ours) != normal(theirs):
                failures.append("%s: lens %r, exiftool %s %r" % (name, ours, tag, theirs))
    exiftool.close()
    for f in failures:
        print(f)
    print("%d files, %d failures" % (len(FILES), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
