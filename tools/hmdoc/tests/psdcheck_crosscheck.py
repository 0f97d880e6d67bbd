#!/usr/bin/python3
"""`hmdoc info` against tools/psdcheck.py (psd-tools) over the PSD and PSB files the layered-files
cross-check writes with ImageMagick, a three-layer file with offsets, and the public PSD test
files: where psd-tools reads layers and the file has no group records, the document holds as
many layers with the same names, bounds, opacity, visibility and blend keys (the document lists
the top layer first, the file the bottom one). Files with group records open as their composite;
files read with status other than 2 hold their composite alone; files the framework refuses (32-bit, indexed, duotone) and Lab files fail with a message and no report.
The files are read by two `hmdoc info` runs of half the list each."""
import concurrent.futures
import json
import logging
import os
import subprocess
import sys
import tempfile
import warnings

ROOT = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ROOT, "..", ".."))
from psdcheck import describe  # noqa: E402

# The layered-files cross-check's own ImageMagick fixtures (composite first, then the layers).
LAYERS = ["-size", "64x48", "gradient:red-blue", "(", "-size", "64x48", "gradient:blue-red", ")",
          "(", "-size", "30x20", "gradient:green-yellow", ")"]
FIXTURES = [
    ("rgb8_rle.psd", ["-type", "TrueColorAlpha", "-depth", "8", "-compress", "RLE"]),
    ("rgb16_rle.psd", ["-type", "TrueColorAlpha", "-depth", "16", "-compress", "RLE"]),
    ("rgb8_zip.psd", ["-type", "TrueColorAlpha", "-depth", "8", "-compress", "Zip"]),
    ("rgb16_zip.psb", ["-type", "TrueColorAlpha", "-depth", "16", "-compress", "Zip"]),
    ("rgb8_rle.psb", ["-type", "TrueColorAlpha", "-depth", "8", "-compress", "RLE"]),
    ("gray8_rle.psd", ["-colorspace", "Gray", "-depth", "8", "-compress", "RLE"]),
    ("cmyk8_rle.psd", ["-colorspace", "CMYK", "-depth", "8", "-compress", "RLE"]),
]
# Named layers with offsets. (A solid "xc:" layer makes this ImageMagick write a layer record
# that neither psd-tools nor the framework can read, so the top layer is a flat gradient.)
THREE = ["-size", "300x200", "gradient:white-navy",
         "(", "-size", "300x200", "gradient:orange-purple", "-set", "label", "Sky", ")",
         "(", "-size", "120x80", "gradient:red-yellow", "-set", "label", "Ground", "-repage", "+10+20", ")",
         "(", "-size", "50x40", "gradient:green-green", "-set", "label", "Top", "-repage", "+200+150", ")",
         "-compress", "RLE"]
KEYS = ("name", "opacity", "visible", "blend")


def sanitizer_reported(text):
    return "Sanitizer" in text or "runtime error" in text


def make_fixtures(folder, problems):
    made = []
    for name, options in FIXTURES:
        path = os.path.join(folder, name)
        command = ["convert"]
        for word in LAYERS:
            command.append(word)
            if word.startswith("gradient:"):
                command += options[:-2]
        command += options[-2:] + [path]
        if subprocess.run(command, capture_output=True).returncode != 0:
            problems.append("%s: ImageMagick failed" % name)
            continue
        made.append(path)
    three = os.path.join(folder, "three.psd")
    if subprocess.run(["convert"] + THREE + [three], capture_output=True).returncode != 0:
        problems.append("three.psd: ImageMagick failed")
    else:
        made.append(three)
    return made


def run_hmdoc(hmdoc, paths):
    """One `hmdoc info` for the list: each file's (code, its JSON line, the failure lines naming it),
    None for a file the run never answered; and whether the run's output holds a sanitizer report."""
    run = subprocess.run([hmdoc, "info"] + paths + ["--json"], capture_output=True, text=True)
    if len(paths) == 1:  # a single file's line names no file; its failure is the exit status
        return {paths[0]: (run.returncode, run.stdout, run.stderr)}, sanitizer_reported(run.stderr)
    answers = {}
    for line in run.stdout.splitlines():
        if not line.startswith("{"):  # a library's own note ("No Image Mode") on a file it refuses
            continue
        entry = json.loads(line)
        answers[entry.pop("file")] = entry
    results = {}
    for path in paths:
        entry = answers.get(path)
        if entry is None:
            results[path] = None
            continue
        failures = "".join(line + "\n" for line in run.stderr.splitlines()
                           if line.startswith("hmdoc: ") and path + " " in line)
        results[path] = (entry.get("code", 0), json.dumps(entry), failures)
    return results, sanitizer_reported(run.stderr)


def compare(path, result, theirs, problems, counts):
    name = os.path.basename(path)
    if result is None:
        problems.append("%s: no answer from hmdoc" % name)
        return
    code, stdout, stderr = result
    if "error" in theirs:  # psd-tools cannot read it: reading it without a report is enough
        return
    # The framework refuses 32-bit, indexed and duotone files; a layer of Lab pixels cannot make
    # a layer's mip-mapped source (1020).
    refused = theirs["depth"] == 32 or theirs["mode"] in (2, 8, 9)
    if refused:
        if code == 0 or "hmdoc: " not in stderr:
            problems.append("%s: not refused with a message (exit %d)" % (name, code))
        return
    if code != 0:
        problems.append("%s: hmdoc failed: %s" % (name, stderr.strip()))
        return
    ours = json.loads(stdout)
    if theirs["groups"]:
        counts["grouped"] += 1
        if ours["status"] != 1 or len(ours["layers"]) > 1:
            problems.append("%s: groups but status %d with %d layers" % (name, ours["status"], len(ours["layers"])))
        return
    if ours["status"] != 2 or not theirs["layers"]:  # kept as the composite alone
        if len(ours["layers"]) > 1:
            problems.append("%s: status %d with %d layers" % (name, ours["status"], len(ours["layers"])))
        return
    counts["compared"] += 1
    layers = list(reversed(ours["layers"]))
    if len(layers) != len(theirs["layers"]):
        problems.append("%s: %d layers, psd-tools %d" % (name, len(layers), len(theirs["layers"])))
        return
    for index, (a, b) in enumerate(zip(layers, theirs["layers"])):
        empty = b["bounds"][2] <= 0 or b["bounds"][3] <= 0
        for key in KEYS + (() if empty else ("bounds",)):
            if a[key] != b[key]:
                problems.append("%s layer %d: %s %r, psd-tools %r" % (name, index, key, a[key], b[key]))


def main():
    hmdoc = sys.argv[1]
    logging.disable(logging.WARNING)  # psd-tools' notes on blocks it does not know
    warnings.simplefilter("ignore")
    data = os.path.join(os.environ.get("ZELK_TESTDATA_DIR", os.path.join(ROOT, "../../../tests/data")), "psd")
    problems = []
    counts = {"compared": 0, "grouped": 0}
    with tempfile.TemporaryDirectory() as folder:
        files = make_fixtures(folder, problems)
        if os.path.isdir(data):
            files += sorted(os.path.join(d, f) for d, _, fs in os.walk(data) for f in fs
                            if f.lower().endswith((".psd", ".psb")))
        # Two hmdoc runs side by side, each reading every other file (a start costs as much as
        # reading a small file), beside psd-tools' reading.
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            halves = [(start, pool.submit(run_hmdoc, hmdoc, files[start::2])) for start in (0, 1) if files[start::2]]
            theirs = {}
            for path in files:
                try:
                    theirs[path] = describe(path, None)
                except Exception as error:  # a file psd-tools cannot read
                    theirs[path] = {"error": str(error)}
            results = {}
            for start, half in halves:
                answers, reported = half.result()
                if reported:
                    problems.append("sanitizer report while reading %s" %
                                    ", ".join(os.path.basename(path) for path in files[start::2]))
                results.update(answers)
        for path in files:
            compare(path, results[path], theirs[path], problems, counts)
    for problem in problems:
        print(problem)
    print("%d files, %d compared layer by layer, %d with groups; %d problems" %
          (len(files), counts["compared"], counts["grouped"], len(problems)))
    return 1 if problems or counts["compared"] < len(FIXTURES) else 0


if __name__ == "__main__":
    sys.exit(main())
