#!/bin/sh
# Writes seed archives for fuzz_zip into the folder given (default ./zip-seeds):
# Info-ZIP's zip (deflate, stored, pipe-written with data descriptors, comments) and
# Python's zipfile (zip64 extra fields, link entries, hostile names, empty archive,
# overlapping entries, lying sizes, many entries).
set -eu
out=$(realpath -m "${1:-zip-seeds}")
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p d/sub
printf 'hello hello hello hello\n' > d/a.txt
head -c 3000 /dev/urandom > d/sub/r.bin
printf '' > d/empty
if command -v zip >/dev/null; then
  zip -q -r "$out/deflate.zip" d
  zip -q -r -0 "$out/stored.zip" d
  zip -q -r - d | cat > "$out/streamed.zip"
  echo "archive comment" | zip -q -z "$out/deflate.zip"
fi
/usr/bin/python3 - "$out" <<'PY'
import sys, zipfile
out = sys.argv[1]
with zipfile.ZipFile(out + "/zip64.zip", "w", zipfile.ZIP_DEFLATED) as z:
    with z.open("big.txt", "w", force_zip64=True) as f:
        f.write(b"x" * 5000)
    z.writestr("caf\u00e9.txt", "utf8 name")
with zipfile.ZipFile(out + "/hostile.zip", "w") as z:
    for n in ["../evil", "/abs", "a/../../b", "a\\b", "dir/"]:
        z.writestr(n, "p")
    link = zipfile.ZipInfo("link")
    link.create_system = 3
    link.external_attr = 0o120777 << 16
    z.writestr(link, "/tmp")
    z.writestr("link/x", "p")
    i = zipfile.ZipInfo("commented")
    i.comment = b"entry comment"
    i.extra = b"\x01\x00\x08\x00" + b"\x00" * 8 + b"\xaa\xbb\x02\x00zz"
    z.writestr(i, "with extra")
with zipfile.ZipFile(out + "/empty.zip", "w") as z:
    pass
# Two entries sharing one local header, and one whose data covers the next entry.
import struct
for shape in (0, 1):
    p = out + "/overlap%d.zip" % shape
    with zipfile.ZipFile(p, "w") as z:
        z.writestr("a", b"x" * 100)
        z.writestr("b", b"x" * 100)
    d = bytearray(open(p, "rb").read())
    cd = d.find(b"PK\x01\x02")
    cd2 = d.find(b"PK\x01\x02", cd + 4)
    if shape == 0:
        d[cd2 + 42:cd2 + 46] = struct.pack("<I", 0)
    else:
        n = 100 + 30 + 1 + 100
        d[18:26] = struct.pack("<II", n, n)
        d[cd + 20:cd + 28] = struct.pack("<II", n, n)
    open(p, "wb").write(bytes(d))
# Entries declaring far more than they hold, and many small entries.
with zipfile.ZipFile(out + "/lying.zip", "w", zipfile.ZIP_DEFLATED) as z:
    for i in range(4):
        z.writestr("z%d" % i, b"\0" * 300000)
d = bytearray(open(out + "/lying.zip", "rb").read())
at = 0
while True:
    at = d.find(b"PK\x01\x02", at)
    if at < 0:
        break
    d[at + 24:at + 28] = struct.pack("<I", 0x7FFFFFFF)
    at += 4
open(out + "/lying.zip", "wb").write(bytes(d))
with zipfile.ZipFile(out + "/many.zip", "w") as z:
    for i in range(300):
        z.writestr("m%03d" % i, str(i))
PY
ls "$out"
