#!/usr/bin/python3
"""Every PSD and PSB of the public test files through `qvtool layers` against tools/psdcheck.py
(psd-tools): 1-bit files and 32-bit files other than RGB are refused with 1020 (a mode not read), indexed and
duotone files with -1; 32-bit RGB files and files with group records report status 1 and their
composite; where layers are kept, names, bounds, opacity, visibility,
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

sys.path.insert(0, os.path.join(ROOT, "..", "common"))
from codec_crosscheck import sanitizer_reported  # noqa: E402
KEEP_FIVE = ("mask-density-layervectormask.psd", "mask-vector-density.psd")


def planes_equal(ours, theirs, complement):
    with open(ours, "rb") as a, open(theirs, "rb") as b:
        x, y = a.read(), b.read()
    if complement:  # after the three header lines
        head = x.split(b"\n", 3)
        body = bytes(255 - v for v in head[3])
        x = b"\n".join(head[:3]) + b"\n" + body
    return x == y


def theirs_of(path, folder):
    """psd-tools' description of the file, its planes written into folder."""
    try:
        return describe(path, folder)
    except Exception as error:  # a file psd-tools cannot read
        return {"error": "%s: %s" % (type(error).__name__, error)}


def check(qvtool, path, problems):
    """One file alone: qvtool reads it while psd-tools reads it here."""
    with tempfile.TemporaryDirectory() as ours, tempfile.TemporaryDirectory() as theirs:
        run = subprocess.Popen([qvtool, "layers", path, "--json", "--dump", ours], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
        t = theirs_of(path, theirs)
        stdout, stderr = run.communicate()
        if sanitizer_reported(stderr):
            problems.append("%s: sanitizer report" % name_of(path))
            return
        compare(path, json.loads(stdout.strip().splitlines()[-1]), t, ours, theirs, problems)


def check_group(qvtool, paths, problems):
    """Files read by one qvtool run (planes into DIR/1, DIR/2 ...) while psd-tools reads them
    here; when that run reports anything or answers other than a line a file, each file is
    read again alone."""
    if not paths:
        return
    with tempfile.TemporaryDirectory() as ours, tempfile.TemporaryDirectory() as theirs:
        run = subprocess.Popen([qvtool, "layers", *paths, "--json", "--dump", ours], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
        described = []
        for index, path in enumerate(paths):
            folder = os.path.join(theirs, str(index + 1))
            os.mkdir(folder)
            described.append(theirs_of(path, folder))
        stdout, stderr = run.communicate()
        lines = stdout.strip().splitlines()
        if sanitizer_reported(stderr) or len(lines) != len(paths):
            for path in paths:
                check(qvtool, path, problems)
            return
        for index, (path, line, t) in enumerate(zip(paths, lines, described)):
            folder = str(index + 1)
            compare(path, json.loads(line), t, os.path.join(ours, folder), os.path.join(theirs, folder), problems)


def name_of(path):
    return os.path.relpath(path, os.environ.get("ZELK_TESTDATA_DIR", ""))


def compare(path, q, t, ours, theirs, problems):
    """qvtool's answer q and planes in ours against psd-tools' description t and planes in theirs."""
    name = name_of(path)
    if "error" in t:  # psd-tools cannot read it: reading it without a report is enough
        return
    refused = (t["depth"] == 32 and t["mode"] != 3) or t["depth"] == 1 or t["mode"] in (2, 8)
    if "error" in q:
        if not refused:
            problems.append("%s: refused with %d" % (name, q["error"]))
        elif q["error"] != (-1 if t["mode"] in (2, 8) else 1020):
            problems.append("%s: refused with %d, not %d" % (name, q["error"], -1 if t["mode"] in (2, 8) else 1020))
        return
    if refused:
        problems.append("%s: read although psd-tools sees depth %d mode %d" % (name, t["depth"], t["mode"]))
    if (q["width"], q["height"]) != (t["width"], t["height"]):
        problems.append("%s: %dx%d, psd-tools %dx%d" % (name, q["width"], q["height"], t["width"], t["height"]))
    if t["depth"] == 32 and (q["status"] != 1 or q["layers"] or not q.get("composite")):
        problems.append("%s: 32-bit but status %d with %d layers" % (name, q["status"], len(q["layers"])))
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
    data = os.path.join(os.environ.get("ZELK_TESTDATA_DIR", os.path.join(ROOT, "../../../tests/data")), "psd")
    if not os.path.isdir(data):
        print("SKIP: the public PSD test files are not on this machine (%s)" % data)
        return 0
    files = sorted(os.path.join(d, f) for d, _, fs in os.walk(data) for f in fs if f.lower().endswith((".psd", ".psb")))
    problems = []
    # In groups: one qvtool start per group instead of per file, and the planes of a group at a time on disk.
    for start in range(0, len(files), 24):
        check_group(qvtool, files[start:start + 24], problems)
    for problem in problems:
        print(problem)
    print("%d files, %d problems" % (len(files), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
