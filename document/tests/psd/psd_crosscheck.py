#!/usr/bin/python3
"""Every PSD and PSB of the public test files through `qvtool layers` against tools/psdcheck.py
(psd-tools): 32-bit, indexed and duotone files are refused with -1; files with group records
report status 1 and their composite; where layers are kept, names, bounds, opacity, visibility,
blend keys and channel pixels are equal; composites equal the stored composite. CMYK samples
are held by documents as the complement of the file's."""
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.abspath(__file__))
# psd-tools is loaded once for all the files (tools/psdcheck.py's reading, in this process).
sys.path.insert(0, os.path.join(ROOT, "..", "..", "..", "tools"))
from psdcheck import describe  # noqa: E402
KEEP_FIVE = ("mask-density-layervectormask.psd", "mask-vector-density.psd")


def planes_equal(ours, theirs, complement):
    with open(ours, "rb") as a, open(theirs, "rb") as b:
        x, y = a.read(), b.read()
    if complement:  # after the three header lines
        head = x.split(b"\n", 3)
        body = bytes(255 - v for v in head[3])
        x = b"\n".join(head[:3]) + b"\n" + body
    return x == y


def check(qvtool, path, problems):
    name = os.path.relpath(path, os.environ.get("ZELK_TESTDATA_DIR", ""))
    with tempfile.TemporaryDirectory() as ours, tempfile.TemporaryDirectory() as theirs:
        # qvtool reads the file while psd-tools reads it here.
        run = subprocess.Popen([qvtool, "layers", path, "--json", "--dump", ours], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
        try:
            t = describe(path, theirs)
        except Exception as error:  # a file psd-tools cannot read
            t = {"error": "%s: %s" % (type(error).__name__, error)}
        stdout, stderr = run.communicate()
        if "Sanitizer" in stderr or "runtime error" in stderr:
            problems.append("%s: sanitizer report" % name)
            return
        q = json.loads(stdout.strip().splitlines()[-1])
        if "error" in t:  # psd-tools cannot read it: reading it without a report is enough
            return
        if "error" in q:
            if not (t["depth"] == 32 or t["mode"] in (2, 8)):
                problems.append("%s: refused with %d" % (name, q["error"]))
            elif q["error"] != -1:
                problems.append("%s: refused with %d, not -1" % (name, q["error"]))
            return
        if t["depth"] == 32 or t["mode"] in (2, 8):
            problems.append("%s: read although psd-tools sees depth %d mode %d" % (name, t["depth"], t["mode"]))
        if t["groups"] and (q["status"] != 1 or q["layers"]):
            problems.append("%s: groups but status %d with %d layers" % (name, q["status"], len(q["layers"])))
        if os.path.basename(path) in KEEP_FIVE and len(q["layers"]) != 5:
            problems.append("%s: %d layers kept, not 5" % (name, len(q["layers"])))
        cmyk = t["mode"] == 4
        if q["status"] == 2 and q["layers"]:
            if len(q["layers"]) != len(t["layers"]):
                problems.append("%s: %d layers, psd-tools %d" % (name, len(q["layers"]), len(t["layers"])))
                return
            for index, (a, b) in enumerate(zip(q["layers"], t["layers"])):
                empty = b["bounds"][2] <= 0 or b["bounds"][3] <= 0
                for key in ("name", "opacity", "visible", "blend") + (() if empty else ("bounds",)):
                    if a[key] != b[key]:
                        problems.append("%s layer %d: %s %r, psd-tools %r" % (name, index, key, a[key], b[key]))
                if empty:
                    continue
                for channel in b["channels"]:
                    if channel < -1 or (channel >= 0 and channel not in a["channels"]):
                        continue
                    plane = "layer%d_ch%d.pgm" % (index, channel)
                    if not os.path.exists(os.path.join(theirs, plane)):
                        continue
                    if not planes_equal(os.path.join(ours, plane), os.path.join(theirs, plane), cmyk and channel >= 0):
                        problems.append("%s layer %d channel %d: pixels differ" % (name, index, channel))
        if t.get("composite") and q.get("composite"):
            colour = {1: 1, 3: 3, 4: 4, 9: 3}.get(t["mode"], 0)
            for plane in range(q["composite"]["planes"]):
                file = "composite_%d.pgm" % plane
                if os.path.exists(os.path.join(theirs, file)) and not planes_equal(
                        os.path.join(ours, file), os.path.join(theirs, file), cmyk and plane < colour):
                    problems.append("%s: composite plane %d differs" % (name, plane))


def main():
    qvtool = sys.argv[1]
    data = os.path.join(os.environ.get("ZELK_TESTDATA_DIR", os.path.join(ROOT, "../../../../shared/testdata")), "psd")
    if not os.path.isdir(data):
        print("SKIP: the public PSD test files are not on this machine (%s)" % data)
        return 0
    files = sorted(os.path.join(d, f) for d, _, fs in os.walk(data) for f in fs if f.lower().endswith((".psd", ".psb")))
    problems = []
    for path in files:
        check(qvtool, path, problems)
    for problem in problems:
        print(problem)
    print("%d files, %d problems" % (len(files), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
