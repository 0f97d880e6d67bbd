#!/bin/sh
# Writes seed inputs for fuzz_dngprivate into the folder given (default ./dngprivate-seeds): the
# private calibration block as the DNG writer lays it out (big- and little-endian), and one with
# a foreign signature.
set -eu
out=$(realpath -m "${1:-dngprivate-seeds}")
mkdir -p "$out"
/usr/bin/python3 - "$out" <<'PY'
import struct, sys
out = sys.argv[1]
def block(order):
    e = '>' if order == b'MM' else '<'
    entries = [(4242, 4, 7), (4243, 4, 1), (4244, 5, None), (4245, 5, None), (4246, 5, None),
               (4247, 4, 1), (4248, 5, None), (4249, 5, None), (4250, 5, None)]
    head = b'ZelkSoftwareV1.0.0' + order + struct.pack(e + 'HI', 42, 8)
    ifd_len = 2 + 12 * len(entries) + 4
    values_at = len(head) + ifd_len
    ifd, values = struct.pack(e + 'H', len(entries)), b''
    for tag, typ, v in entries:
        if typ == 4:
            ifd += struct.pack(e + 'HHII', tag, typ, 1, v)
        else:
            ifd += struct.pack(e + 'HHII', tag, typ, 1, values_at + len(values))
            values += struct.pack(e + 'II', 3, 2)
    return head + ifd + struct.pack(e + 'I', 0) + values
open(out + '/big', 'wb').write(block(b'MM'))
open(out + '/little', 'wb').write(block(b'II'))
open(out + '/foreign', 'wb').write(b'OtherSoftwareV1.0.' + block(b'MM')[18:])
PY
