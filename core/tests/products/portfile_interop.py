#!/usr/bin/python3
"""Cross-check of `qvtool portfile` against Python's plistlib.

Usage: portfile_interop.py QVTOOL

In a temporary ZELK_HOME: `qvtool portfile write` makes a port file that plistlib
reads as a dictionary with the port and the writer's pid, private to the user; a file
written by plistlib (with a key the readers ignore and a port above 16 bits) reads
back through `qvtool portfile read` with the low 16 bits of the port; `delete`
removes the file, after which a read fails. Exit status 0 when every check holds.
"""

import os
import plistlib
import stat
import subprocess
import sys
import tempfile

PRODUCT = "Zelk Layers"
TEXT_FORM_START = b'<?xml version="1.0" encoding="UTF-8"?>\n\n<plist version="1.0">\n'


def run(qvtool, env, *args):
    return subprocess.run([qvtool, "portfile", *args], env=env, capture_output=True, text=True)


def fields(output):
    return dict(line.split("=", 1) for line in output.splitlines() if "=" in line)


def unused_pid():
    """A process id that names no process, now or later: delete removes a port file whose writer is
    gone and keeps one whose writer still runs. An id the system may hand out could be given to a new
    process between the choice and the check (a busy machine with the usual pid_max of 32768 wraps
    its ids in seconds), so the id is the kernel's limit itself, which no process ever gets."""
    return 1 << 22


def main():
    qvtool = sys.argv[1]
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, ZELK_HOME=home)
        folder = os.path.join(home, ".local/share/Zelk", PRODUCT + " 2023")
        path = os.path.join(folder, "ServerData.plist")

        r = run(qvtool, env, "write", PRODUCT, "54321")
        check(r.returncode == 0, "write: %s" % r.stderr)
        with open(path, "rb") as f:
            raw = f.read()
        check(raw.startswith(TEXT_FORM_START), "text form: %r" % raw[:80])
        written = plistlib.loads(raw)
        check(written.get("listen_port") == 54321, "port in file: %r" % written)
        check(isinstance(written.get("pid"), int) and written["pid"] > 0, "pid in file: %r" % written)
        check("version" not in written, "no version in a product's file: %r" % written)
        check(stat.S_IMODE(os.stat(path).st_mode) == 0o600, "file mode")
        check(stat.S_IMODE(os.stat(folder).st_mode) == 0o700, "folder mode")

        with open(path, "wb") as f:
            gone = unused_pid()
            plistlib.dump({"listen_port": 65536 + 8080, "pid": gone, "extra": "ignored"}, f,
                          fmt=plistlib.FMT_BINARY)
        r = run(qvtool, env, "read", PRODUCT)
        check(r.returncode == 0, "read: %s" % r.stderr)
        got = fields(r.stdout)
        check(got.get("listen_port") == "8080" and got.get("pid") == str(gone), "read back: %r" % r.stdout)

        r = run(qvtool, env, "delete", PRODUCT)
        check(r.returncode == 0 and not os.path.exists(path), "delete")
        r = run(qvtool, env, "read", PRODUCT)
        check(r.returncode != 0, "read of a missing file must fail")
        r = run(qvtool, env, "delete", PRODUCT)
        check(r.returncode == 0, "deleting a file already gone is not an error")

    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
