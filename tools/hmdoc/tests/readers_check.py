#!/usr/bin/python3
"""Every reader of a file the user names, over every kind of name: `qvstack render --settings`,
`qvstack dump`, `hmdoc edit-session --preset` and `--hover-preset`; with QVEXPORT `qvexport preset
add --json`, `metadata-template add NAME --json`, `watermark-style save --json`, `sharpening-style
save --json` and `stamp --legacy-preset`. A regular file, a link to one and a read-only one read;
a FIFO, a link to a device, a folder, a dangling link and a name too long for the system are
refused at once with the reader's code, never waited on nor read for ever. An empty raw answers
the damaged-file code.

usage: readers_check.py HMDOC QVSTACK [QVEXPORT]"""
import os
import subprocess
import sys
import tempfile
import time

from PIL import Image


def run(tool, home, *args, timeout=60):
    try:
        return subprocess.run([tool, *args], capture_output=True, text=True, timeout=timeout,
                              env={**os.environ, "ZELK_HOME": home, "QT_QPA_PLATFORM": "offscreen"})
    except subprocess.TimeoutExpired:
        return None


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    hmdoc, qvstack = sys.argv[1], sys.argv[2]
    qvexport = sys.argv[3] if len(sys.argv) == 4 else None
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
            def make(path, content=None):
                with open(path, "wb") as out:
                    if content:
                        out.write(content(os.path.basename(path)))
                    else:
                        with open(valid, "rb") as f:
                            out.write(f.read())
                os.chmod(path, mode)
            return make

        def live(path, content=None):
            target = path + ".target"
            copy(0o644)(target, content)
            os.symlink(target, path)

        # name, how it is made, whether it reads
        kinds = [("regular", copy(0o644), True), ("readonly", copy(0o444), True),
                 ("live", live, True),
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
        # reader, its run over a name, the content of a file it reads (None: the settings
        # archive), and what tells that it read the file when the run may fail later (None: it
        # answers 0)
        readers = [(reader, read, None, None) for reader, read in readers]
        if qvexport:
            def named(text):
                return lambda tag: text.replace("TAG", tag).encode()
            readers += [
                ("qvexport preset add --json", lambda s: run(qvexport, home, "preset", "add", "--json", s),
                 named('{"name": "TAG", "fileType": 2, "dest": 0}'), None),
                ("qvexport metadata-template add --json",
                 lambda s: run(qvexport, home, "metadata-template", "add", "Template " + os.path.basename(s),
                               "--json", s), named('{"artists": ["TAG"], "city": "Lyon"}'), None),
                ("qvexport watermark-style save --json",
                 lambda s: run(qvexport, home, "watermark-style", "save", "--json", s), named('{"name": "TAG"}'), None),
                ("qvexport sharpening-style save --json",
                 lambda s: run(qvexport, home, "sharpening-style", "save", "--json", s), named('{"name": "TAG"}'), None),
                # A property list without a logo is read, then refused as no watermark to stamp.
                ("qvexport stamp --legacy-preset",
                 lambda s: run(qvexport, home, "stamp", "--legacy-preset", s, photo, os.path.join(work, "stamped.jpg")),
                 named('<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>size</key>'
                       '<real>0.25</real><key>name</key><string>TAG</string></dict></plist>'),
                 "cannot be read")]
        for index, (reader, read, content, refusal) in enumerate(readers):
            for name, make, reads in kinds:
                path = os.path.join(work, f"r{index}-{name}.plist")
                if make and content and name in ("regular", "readonly"):
                    make(path, content)
                elif make and content and name == "live":
                    live(path, content)
                elif make:
                    make(path)
                else:
                    path = os.path.join(work, "n" * 300 + ".plist")
                began = time.monotonic()
                result = read(path)
                what = f"{reader} of {name}"
                said = result and (result.stdout + result.stderr).strip()[-300:]
                if result is None:
                    failures.append(f"{what}: still waiting after 60 s")
                elif refusal is None and reads != (result.returncode == 0):
                    failures.append(f"{what}: exit {result.returncode} ({said!r})")
                elif refusal is not None and (reads == (refusal in result.stderr) or (not reads and result.returncode == 0)):
                    failures.append(f"{what}: exit {result.returncode} ({said!r})")
                elif not reads and time.monotonic() - began > 10:
                    failures.append(f"{what}: refused only after {time.monotonic() - began:.0f} s")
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
