#!/bin/sh
# Writes seed inputs for fuzz_message into the folder given (default ./message-seeds): golden
# requests and responses (handshake, parameters, XML, packed and byte bodies), each after
# the mode byte that chooses request (0) or response (1) and default limits.
set -eu
out=$(realpath -m "${1:-message-seeds}")
mkdir -p "$out"
/usr/bin/python3 - "$out" <<'PY'
import plistlib, re, struct, sys
out = sys.argv[1]
empty = b'<?xml version="1.0" encoding="UTF-8"?>\n\n<plist version="1.0">\n<dict/>\n</plist>\n'
def msg(start, headers, body):
    h = b"".join(k + b": " + v + b"\r\n" for k, v in headers)
    return start + b"\r\n" + h + b"\r\n" + body
def xmlmsg(start, body):
    return msg(start, [(b"Content-Type", b"text/xml; charset=UTF8"), (b"Content-Length", str(len(body)).encode())], body)
def w(name, mode, b):
    open(f"{out}/{name}", "wb").write(bytes([mode]) + b)
# The system's XML text form: the document type line removed, its line break kept.
record = re.sub(rb"<!DOCTYPE[^>]*>", b"", plistlib.dumps({"result": 0, "connection-id": "connection-id-0"}))
packed_plist = plistlib.dumps({"msg_name": "tile", "width": 3})
packed = struct.pack(">I", 3) + b"abc" + struct.pack(">I", len(packed_plist)) + packed_plist
w("connect", 0, xmlmsg(b"GET /server?cmd=connect&api-version=0 HTTP/1.1", empty))
w("connect-listener", 0, xmlmsg(b"GET /server?cmd=connect_listener&connection-id=connection%2Did%2D0&direct=1 HTTP/1.1", empty))
w("params", 0, xmlmsg(b"PUT /layers/open?cmd=ping&arg=a&arg=b&v=a%20b%2Fc&n=%2D3&d=1%2E5&x=%FF&y==&z HTTP/1.1", empty))
w("two-questions", 0, msg(b"GET /a?b=1?c=2 HTTP/1.1", [(b"Host", b"127.0.0.1:80")], b""))
w("answer", 1, xmlmsg(b"HTTP/1.1 200 OK", record))
w("status-404", 1, xmlmsg(b"HTTP/1.1 404 OK", empty))
w("packed", 0, msg(b"GET /server?cmd=message HTTP/1.1", [(b"Content-Type", b"packed/packed"), (b"Content-Length", str(len(packed)).encode())], packed))
w("binary", 1, msg(b"HTTP/1.1 200 OK", [(b"Content-Type", b"application/octet-stream"), (b"Content-Length", b"4"), (b"Transfer-encoding", b"chunked")], b"\x00\x01\x02\x03"))
w("binary-plist", 1, msg(b"HTTP/1.1 200 OK", [(b"Content-Length", str(len(plistlib.dumps({"a": [1, 2.5]}, fmt=plistlib.FMT_BINARY))).encode())], plistlib.dumps({"a": [1, 2.5]}, fmt=plistlib.FMT_BINARY)))
w("small-limits", 2, xmlmsg(b"GET /x?cmd=ping HTTP/1.1", empty))
PY
