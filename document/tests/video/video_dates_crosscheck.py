#!/usr/bin/python3
# `qvtool previews --json` on the clips videogen.py writes: the capture date shown is the
# container's creation time, the one a user sorts the clips by; a clip without one shows none.
# usage: video_dates_crosscheck.py QVTOOL VIDEOGEN FIXTURE_DIR
import json
import os
import subprocess
import sys


def main():
    qvtool, videogen, folder = sys.argv[1:4]
    expected_file = os.path.join(folder, "expected.json")
    if not os.path.exists(expected_file):
        subprocess.run(["/usr/bin/python3", videogen, folder], check=True)
    with open(expected_file) as f:
        expected = json.load(f)
    names = sorted(expected)
    out = subprocess.run([qvtool, "previews", "--json"] + [os.path.join(folder, n) for n in names],
                         capture_output=True, text=True)
    lines = out.stdout.splitlines()
    if len(lines) != len(names):
        print("qvtool printed %d lines for %d clips:\n%s" % (len(lines), len(names), out.stderr))
        return 1
    failures = 0
    for name, line in zip(names, lines):
        summary = json.loads(line)
        date = expected[name].get("date")
        # "2021-06-01T12:30:45.000000Z" is shown as "2021:06:01 12:30:45".
        want = date[:19].replace("-", ":").replace("T", " ") if date else None
        if summary.get("result") != 0 or summary.get("captureDate") != want:
            print("%s: result %r, capture date %r, expected %r" % (name, summary.get("result"),
                                                                   summary.get("captureDate"), want))
            failures += 1
    print("checked: " + ", ".join(names))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
