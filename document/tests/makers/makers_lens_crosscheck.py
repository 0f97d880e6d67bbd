#!/usr/bin/python3
# The lens named by `qvtool previews --json` on rawgen.py's maker files against the lens another
# reader names from the same enciphered maker notes (exiftool's LensID, or for Sony's E-mount
# block its LensType3): agreeing names prove the cipher and lens tables.
# Usage: makers_lens_crosscheck.py QVTOOL RAWGEN
import json
import re
import subprocess
import sys
import tempfile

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
            theirs = subprocess.run(["exiftool", "-s3", "-" + tag, path], capture_output=True, text=True).stdout.strip()
            if not theirs or not ours or normal(ours) != normal(theirs):
                failures.append("%s: lens %r, exiftool %s %r" % (name, ours, tag, theirs))
    for f in failures:
        print(f)
    print("%d files, %d failures" % (len(FILES), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
