#!/bin/sh
# Writes seed inputs for fuzz_extended_xmp into the folder given (default ./extended_xmp-seeds):
# a standard packet naming a GUID followed by the chunks of its extended packet (in order,
# shuffled, one missing), each payload after its 16-bit length.
set -eu
out=$(realpath -m "${1:-extended_xmp-seeds}")
mkdir -p "$out"
/usr/bin/python3 - "$out" <<'PY'
import hashlib, struct, sys
out = sys.argv[1]
sig = b"http://ns.adobe.com/xmp/extension/\0"
def run(payloads):
    return b"".join(struct.pack(">H", len(p)) + p for p in payloads)
for n, size in enumerate((300, 5000)):
    ext = b"<x:xmpmeta>" + b"<p>v</p>" * (size // 8) + b"</x:xmpmeta>"
    guid = hashlib.md5(ext).hexdigest().upper().encode()
    std = b'<rdf:Description xmpNote:HasExtendedXMP="' + guid + b'"/>'
    step = max(1, len(ext) // 3)
    chunks = [sig + guid + struct.pack(">II", len(ext), o) + ext[o:o + step] for o in range(0, len(ext), step)]
    open(f"{out}/ordered-{n}", "wb").write(run([std] + chunks))
    open(f"{out}/shuffled-{n}", "wb").write(run([std] + chunks[::-1]))
    open(f"{out}/missing-{n}", "wb").write(run([std] + chunks[1:]))
PY
