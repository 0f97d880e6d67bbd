#!/usr/bin/python3
"""Every reader of a file the user names, over every kind of name: `qvstack render --settings`,
`qvstack dump`, `hmdoc edit-session --preset` and `--hover-preset`. A regular file, a link to one
and a read-only one read; a FIFO, a link to a device, a folder, a dangling link and a name too
long for the system are refused at once with the reader's code, never waited on nor read for
ever. An empty raw answers the damaged-file code.

usage: readers_check.py HMDOC QVSTACK"""
import os
import subprocess
import sys
import tempfile

from PIL import Image


def run(tool, home, *args, timeout=60):
    try:
        return subprocess.run([tool, *args], capture_output=True, text=True, timeout=timeout,
                              env={**os.environ, "ZELK_HOME": home, "QT_QPA_PLATFORM": "offscreen"})
    except subprocess.TimeoutExpired:
        return None


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    hmdoc, qvstack = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as work:
        photo = os.path.join(work, "photo.jpg")
        Image.new("RGB", (64, 48), (40, 90, 160)).save(photo, quality=90)
        valid = os.path.join(work, "valid.plist")
        made = run(qvstack, home, "archive", photo, "--set", "ToneEnhancerExposure=0.5", "--out", valid)
        if made is None or made.returncode != 0:
            print(f"FAIL the settings archive was not made: {made and made.stdout}")
            return 1

        def copy(mode):
            def make(path):
                with open(valid, "rb") as f, open(path, "wb") as out:
                    out.write(f.read())
                os.chmod(path, mode)
            return make

        # name, how it is made, whether it reads
        kinds = [("regular", copy(0o644), True), ("readonly", copy(0o444), True),
                 ("live", lambda p: os.symlink(valid, p), True),
                 ("fifo", lambda p: os.mkfifo(p, 0o644), False),
                 ("zero", lambda p: os.symlink("/dev/zero", p), False),
                 ("folder", lambda p: os.mkdir(p, 0o700), False),
                 ("dangling", lambda p: os.symlink(os.path.join(work, "nowhere"), p), False),
                 ("long", None, False)]
        readers = [("qvstack render --settings", lambda s: run(qvstack, home, "render", photo, "--settings", s,
                                                                "--out", os.path.join(work, "out.tif"))),
                   ("qvstack dump", lambda s: run(qvstack, home, "dump", s)),
                   ("hmdoc edit-session --preset", lambda s: run(hmdoc, home, "edit-session", photo, "--preset", s)),
                   ("hmdoc edit-session --hover-preset",
                    lambda s: run(hmdoc, home, "edit-session", photo, "--hover-preset", s))]
        for index, (reader, read) in enumerate(readers):
            for name, make, reads in kinds:
                path = os.path.join(work, f"r{index}-{name}.plist")
                if make:
                    make(path)
                else:
                    path = os.path.join(work, "n" * 300 + ".plist")
                result = read(path)
                what = f"{reader} of {name}"
                if result is None:
                    failures.append(f"{what}: still waiting after 60 s")
                elif reads != (result.returncode == 0):
                    failures.append(f"{what}: exit {result.returncode} ({(result.stdout + result.stderr).strip()[-300:]!r})")
        # An empty raw is a damaged file (1083), never a refused access (13), and no message names
        # a descriptor in place of the file.
        empty = os.path.join(work, "empty.cr2")
        open(empty, "wb").close()
        result = run(qvstack, home, "render", empty, "--out", os.path.join(work, "empty.tif"))
        if result is None or '"code":1083' not in result.stdout:
            failures.append(f"qvstack render of an empty raw: {result and result.stdout.strip()!r}")
        elif "/proc/self/fd" in result.stderr:
            failures.append(f"qvstack render of an empty raw names a descriptor: {result.stderr.strip()!r}")
    for line in failures:
        print("FAIL " + line)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
