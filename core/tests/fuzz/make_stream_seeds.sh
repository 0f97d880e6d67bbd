#!/bin/sh
# Writes seed inputs for fuzz_stream into the folder given (default ./stream-seeds): op bytes
# followed by what each op reads (blocks, UTF-16 strings, a property list, CR LF lines).
set -eu
out=$(realpath -m "${1:-stream-seeds}")
mkdir -p "$out"
/usr/bin/python3 - "$out" <<'PY'
import plistlib, struct, sys
out = sys.argv[1]
def w(name, b):
    open(f"{out}/{name}", "wb").write(b)
xml = plistlib.dumps({"listen_port": 54321, "name": "caf\u00e9"})
binary = plistlib.dumps([1, 2.5, b"x", True], fmt=plistlib.FMT_BINARY)
w("block", b"\x02" + struct.pack("<Q", 3) + b"abc" + b"\x82" + struct.pack(">Q", 2) + b"de")
w("string", b"\x03" + struct.pack("<I", 2) + "h\u00e9".encode("utf-16-le") + b"\x83" + struct.pack(">I", 1) + b"\x00A")
w("plist-xml", b"\x04" + struct.pack("<Q", len(xml)) + xml)
w("plist-binary", b"\x84" + struct.pack(">Q", len(binary)) + binary)
w("lines", b"\x01GET / HTTP/1.1\r\n\x01a\nb\r\r\n\x01tail")
w("data-sub-skip", b"\x05" + struct.pack("<I", 4) + b"wxyz" + b"\x06" + struct.pack("<II", 2, 8) + b"\x07" + struct.pack("<H", 3) + b"abc\x00")
PY
