#!/bin/sh
# Writes seed inputs for fuzz_sonymakernote into the folder given (default ./sonymakernote-seeds):
# the maker-note directory of rawgen.py's ARW with what follows it, as a DNG's private data
# carries the note.
set -eu
out=$(realpath -m "${1:-sonymakernote-seeds}")
mkdir -p "$out"
here=$(cd "$(dirname "$0")" && pwd)
/usr/bin/python3 - "$out" "$here/../../../tests/fixtures" <<'PY'
import sys
out = sys.argv[1]
sys.path.insert(0, sys.argv[2])
import rawgen
t = rawgen.Tiff()
t.add_dir()
exif = t.add_dir(chained=False)
note = rawgen.sony_maker_note(t, exif)
data = t.build()
open(out + "/arw-note", "wb").write(data[t.dir_offsets[note]:])
PY
