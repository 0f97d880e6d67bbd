#!/usr/bin/python3
"""Cross-check of the core's property-list reader and writers against Python's plistlib.

Usage: plist_interop.py QVTOOL

plistlib writes a sample in XML and in binary form; `qvtool plist to-xml` and
`qvtool plist to-binary` convert each; plistlib must load every result with values
equal to the sample, types included (a boolean is not an integer, a real not an
integer). Exit status 0 when every check holds.
"""

import datetime
import os
import plistlib
import subprocess
import sys
import tempfile

TEXT_FORM_START = b'<?xml version="1.0" encoding="UTF-8"?>\n\n<plist version="1.0">\n'

SAMPLE = {
    "ascii": "plain",
    "markup": "a <b> & c ]]> d",
    "unicode": "caf\u00e9 \u20ac \u4e2d\u6587 \U0001F600 \U00010348",
    "\U0001F511 key": "non-BMP key",
    "empty string": "",
    "integers": [0, 1, -1, 255, 256, 65535, 65536, 2**31, 2**32, 2**63 - 1, -2**63, -2**31 - 1],
    "reals": [0.1, -2.5, 1e300, 5e-324, 123456789.125, float("inf"), float("-inf")],
    "dates": [datetime.datetime(2001, 1, 1), datetime.datetime(1970, 1, 1),
              datetime.datetime(2024, 2, 29, 23, 59, 59), datetime.datetime(1, 1, 1),
              datetime.datetime(9999, 12, 31, 23, 59, 59)],
    "data": [b"", b"\x00\x01\x02", bytes(range(256)) * 3],
    "booleans": [True, False],
    "empty array": [],
    "empty dict": {},
    "nested": {"level1": [{"level2": [[{"level4": "deep"}]]}, {"k": True}]},
    "many": list(range(300)),
    "wide dict": {"k%03d" % i: i for i in range(40)},
}


def strictly_equal(a, b, path="root"):
    """Equal values of the same types, recursively; reports the first difference."""
    if type(a) is not type(b):
        return "%s: type %s != %s" % (path, type(a).__name__, type(b).__name__)
    if isinstance(a, dict):
        if set(a) != set(b):
            return "%s: keys differ: %r" % (path, set(a) ^ set(b))
        for key in a:
            why = strictly_equal(a[key], b[key], "%s[%r]" % (path, key))
            if why:
                return why
        return None
    if isinstance(a, list):
        if len(a) != len(b):
            return "%s: lengths %d != %d" % (path, len(a), len(b))
        for i, (x, y) in enumerate(zip(a, b)):
            why = strictly_equal(x, y, "%s[%d]" % (path, i))
            if why:
                return why
        return None
    return None if a == b else "%s: %r != %r" % (path, a, b)


def qvtool(tool, mode, source, target):
    result = subprocess.run([tool, "plist", mode, source, target], capture_output=True)
    return result.returncode, result.stderr.decode("utf-8", "replace")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    tool = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        os.environ["ZELK_HOME"] = tmp

        # plistlib's files, through each qvtool conversion, back into plistlib.
        for name, fmt in (("xml", plistlib.FMT_XML), ("binary", plistlib.FMT_BINARY)):
            source = os.path.join(tmp, "sample-%s.plist" % name)
            with open(source, "wb") as f:
                plistlib.dump(SAMPLE, f, fmt=fmt)
            for mode in ("to-xml", "to-binary"):
                target = os.path.join(tmp, "out-%s-%s.plist" % (name, mode))
                code, err = qvtool(tool, mode, source, target)
                if code != 0:
                    failures.append("%s of plistlib %s failed (%d): %s" % (mode, name, code, err))
                    continue
                with open(target, "rb") as f:
                    written = f.read()
                if mode == "to-xml":
                    if not written.startswith(TEXT_FORM_START) or b"DOCTYPE" in written:
                        failures.append("%s of %s is not the XML text form" % (mode, name))
                else:
                    if not written.startswith(b"bplist00"):
                        failures.append("%s of %s is not a binary property list" % (mode, name))
                try:
                    loaded = plistlib.loads(written)
                except Exception as e:  # noqa: BLE001 - any failure to load is a finding
                    failures.append("plistlib cannot load %s of %s: %s" % (mode, name, e))
                    continue
                why = strictly_equal(SAMPLE, loaded)
                if why:
                    failures.append("%s of plistlib %s: %s" % (mode, name, why))

        # The empty dictionary's text form is exactly five lines.
        source = os.path.join(tmp, "empty.plist")
        with open(source, "wb") as f:
            plistlib.dump({}, f, fmt=plistlib.FMT_BINARY)
        target = os.path.join(tmp, "empty.xml")
        code, err = qvtool(tool, "to-xml", source, target)
        expected = TEXT_FORM_START + b"<dict/>\n</plist>\n"
        if code != 0:
            failures.append("to-xml of an empty dict failed: %s" % err)
        else:
            with open(target, "rb") as f:
                if f.read() != expected:
                    failures.append("empty dict text form differs")

        # Integers beyond 64 signed bits are refused, never turned into other values.
        for name, fmt in (("xml", plistlib.FMT_XML), ("binary", plistlib.FMT_BINARY)):
            source = os.path.join(tmp, "huge-%s.plist" % name)
            with open(source, "wb") as f:
                plistlib.dump({"n": 2**64 - 1}, f, fmt=fmt)
            code, _ = qvtool(tool, "to-xml", source, os.path.join(tmp, "huge.out"))
            if code == 0:
                failures.append("2**64-1 in %s form was accepted" % name)

    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("plist interop: all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
