#!/usr/bin/python3
# `qvtool previews` against exiftool on the raw files of the exiftool test suite and on the files
# rawgen.py writes: every preview block exiftool names is among the blocks located (same offset
# and length), extracted bytes equal exiftool's, the metadata summary equals exiftool's numbers,
# and each generated file's previews land in the slots rawgen.py expects. Where exiftool extracts a
# JPEG preview of a generated file (whether or not it tells where), a located block holds the same
# bytes; exifprobe's offsets of the CRW heap's JPEG and of ORF maker-note thumbnails are located too.
# A place that holds no JPEG (the suite's placeholders of a few bytes) must not be located.
# Usage: previews_crosscheck.py QVTOOL RAWGEN TESTDATA_DIR EXTENSION...
# Only files with one of the extensions (such as dng or cr2) are checked.
import base64
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from codec_crosscheck import sanitizer_reported  # noqa: E402

QVTOOL, RAWGEN, TESTDATA = sys.argv[1], sys.argv[2], sys.argv[3]
EXTENSIONS = tuple("." + e.lower() for e in sys.argv[4:])
SUITE_FILES = [f for f in ["CanonRaw.cr2", "Nikon.nef", "DNG.dng", "CanonRaw.cr3", "CanonRaw.crw", "Panasonic.rw2",
                           "FujiFilm.raf", "Minolta.mrw"] if f.lower().endswith(EXTENSIONS)]
# The picture size is compared for these; a RAF file's comes from the camera's row of the size
# table, not from the sensor area exiftool reports.
SIZE_CHECKED = (".cr3", ".crw", ".orf", ".rw2", ".srw", ".pef", ".mrw", ".gpr", ".nrw", ".rwl")
# Sizes that come from the sensor as the raw library reads it, turned upright when the camera was
# held sideways (exiftool gives them as stored).
SIZE_FROM_SENSOR = (".nrw", ".rwl")
# MRW files give metadata and size only: the maker note's preview exiftool names is not located.
METADATA_ONLY = (".mrw",)
# Samsung's cameras write their make in capitals; the make shown is the maker's name.
MAKE_CASE_FREE = (".srw",)
# Files whose only source of metadata and previews is a block running past the end of the file:
# nothing is read from them, where exiftool reads what is there.
UNREAD = ("fault-raf-jpeg-past-eof.raf",)
import re
import shutil
PAIRS = [("PreviewImageStart", "PreviewImageLength", "PreviewImage"),
         ("JpgFromRawStart", "JpgFromRawLength", "JpgFromRaw"),
         ("ThumbnailOffset", "ThumbnailLength", "ThumbnailImage")]
failures = []
checked = []
no_extractor = []


def fail(path, message):
    failures.append("%s: %s" % (os.path.basename(path), message))


def qvtool(*args):
    run = subprocess.run([QVTOOL, "previews"] + list(args), capture_output=True, text=True)
    return run.returncode, run.stdout, run.stderr


# The --json answers of every file, read in two qvtool processes (one line per file), so that each
# file does not start the program twice more.
JSON_CACHE = {}


def prefetch_json(paths):
    for kinds in (("--kinds", "0x100"), ()):
        if not paths:
            return
        rc, out, err = qvtool(*(list(paths) + ["--json"] + list(kinds)))
        lines = out.splitlines()
        if len(lines) == len(paths):
            for path, line in zip(paths, lines):
                JSON_CACHE[(path, kinds)] = line


def qvtool_json(path, *kinds):
    line = JSON_CACHE.get((path, tuple(kinds)))
    if line is None:
        rc, line, err = qvtool(path, "--json", *kinds)
    return json.loads(line)


# --locate of every file in one process (one object each, in the files' order; each file alone
# when that run reports anything), then every located block of every file extracted by one
# process per block index (FILE... --extract INDEX --out-dir), so that a file's blocks do not
# each start the program again.
LOCATE_CACHE = {}
EXTRACT_CACHE = {}


def locate_all(paths):
    """The --locate text of each file, from one run over all of them; None when that run reported
    anything or did not answer an object a file."""
    rc, out, err = qvtool(*paths, "--locate")
    if sanitizer_reported(err):
        return None
    texts, at, decoder = [], 0, json.JSONDecoder()
    while True:
        while at < len(out) and out[at].isspace():
            at += 1
        if at == len(out):
            break
        try:
            _, end = decoder.raw_decode(out, at)
        except ValueError:
            return None
        texts.append(out[at:end])
        at = end
    return texts if len(texts) == len(paths) else None


def prefetch_blocks(paths, folder):
    texts = locate_all(paths) if paths else []
    for index, path in enumerate(paths):
        LOCATE_CACHE[path] = texts[index] if texts is not None else qvtool(path, "--locate")[1]
    wanted = {}
    for path in paths:
        located = json.loads(LOCATE_CACHE[path])
        for block in located["blocks"]:
            wanted.setdefault(block["index"], []).append(path)
    for index, files in sorted(wanted.items()):
        out = os.path.join(folder, "blocks-%d" % index)
        os.makedirs(out)
        rc, _, err = qvtool(*(files + ["--extract", str(index), "--out-dir", out]))
        if sanitizer_reported(err):
            failures.append("--extract %d of %d files: sanitizer report\n%s" % (index, len(files), err[-2000:]))
        for path in files:
            target = os.path.join(out, os.path.basename(path) + ".jpg")
            # A file whose copy failed is named in a message; the others were written whole.
            failed = target in err or not os.path.exists(target)
            EXTRACT_CACHE[(path, index)] = (1 if failed else 0, b"" if failed else open(target, "rb").read(), err)


def locate(path):
    out = LOCATE_CACHE.get(path)
    return json.loads(out if out is not None else qvtool(path, "--locate")[1])


def extract(path, index):
    """(status, bytes, messages) of --extract INDEX of the file."""
    if (path, index) in EXTRACT_CACHE:
        return EXTRACT_CACHE[(path, index)]
    with tempfile.NamedTemporaryFile() as ours:
        rc, _, err = qvtool(path, "--extract", str(index), ours.name)
        return rc, open(ours.name, "rb").read(), err


# What exiftool reads of every file, from one exiftool process: the numbers and, with -b, each
# embedded JPEG (base64 in the JSON).
BINARY_TAGS = ("PreviewImage", "JpgFromRaw", "ThumbnailImage")
DATE_FORM = re.compile(r"^\d{4}:\d\d:\d\d \d\d:\d\d:\d\d$")
EXIFTOOL_CACHE = {}


def exiftool_tags():
    tags = ["-" + t for pair in PAIRS for t in pair[:2]]
    tags += ["-Make", "-Model", "-Orientation", "-ISO", "-ExposureTime", "-SerialNumber", "-LensModel",
             "-Composite:ImageSize", "-DateTimeOriginal", "-ModifyDate"]
    return tags


def prefetch_exiftool(paths):
    if not paths:
        return
    out = subprocess.run(["exiftool", "-j", "-n", "-b", "-q", "-q"] + exiftool_tags() +
                         ["-" + t for t in BINARY_TAGS] + list(paths), capture_output=True, text=True)
    for tags in json.loads(out.stdout or "[]"):
        EXIFTOOL_CACHE[tags.get("SourceFile")] = tags


def exiftool_json(path):
    if path not in EXIFTOOL_CACHE:
        out = subprocess.run(["exiftool", "-j", "-n", "-q", "-q"] + exiftool_tags() + [path], capture_output=True,
                             text=True)
        return json.loads(out.stdout)[0]
    return {k: v for k, v in EXIFTOOL_CACHE[path].items() if k not in BINARY_TAGS}


def exiftool_binary(path, name):
    """The bytes `exiftool -b -NAME` writes for the file."""
    if path not in EXIFTOOL_CACHE:
        return subprocess.run(["exiftool", "-b", "-" + name, path], capture_output=True).stdout
    value = EXIFTOOL_CACHE[path].get(name)
    if value is None:
        return b""
    value = str(value)
    return base64.b64decode(value[len("base64:"):]) if value.startswith("base64:") else value.encode()


def holds_jpeg(path, offset, length):
    """Whether the file holds a block at offset that the preview read takes as a JPEG: it lies
    inside the file, is at least 4 bytes long and begins with an SOI marker (either byte order)."""
    if length < 4 or offset + length > os.path.getsize(path):
        return False
    with open(path, "rb") as f:
        f.seek(offset)
        return f.read(2) in (b"\xff\xd8", b"\xd8\xff")


def same_serial(ours, theirs):
    if ours is None or theirs is None:
        return ours is None and theirs is None
    a, b = str(ours).strip(), str(theirs).strip()
    if a.isdigit() and b.isdigit():
        return int(a) == int(b)
    return a == b


def check(path, generated, expected_slots, expected_orientation=None):
    located = locate(path)
    if located["result"] == -1:
        no_extractor.append(os.path.basename(path))
        return
    checked.append(os.path.basename(path))
    if os.path.basename(path) in UNREAD:
        if located["blocks"]:
            fail(path, "blocks located in a file whose JPEG runs past its end: %r" % located["blocks"])
        return
    blocks = located["blocks"]
    theirs = exiftool_json(path)
    by_place = {(b["offset"], b["length"]): b for b in blocks if b["jpeg"]}
    if path.lower().endswith(METADATA_ONLY) and blocks:
        fail(path, "a file that gives metadata and size only has blocks located: %r" % blocks)
    for start, length, name in PAIRS:
        if path.lower().endswith(METADATA_ONLY):
            continue
        if start not in theirs or length not in theirs:
            continue
        place = (int(theirs[start]), int(theirs[length]))
        if not holds_jpeg(path, *place):
            # A placeholder of a few bytes, or a block the file ends inside, is no preview.
            if place in by_place:
                fail(path, "%s at %d (%d bytes) holds no whole JPEG but is located" % (name, place[0], place[1]))
            continue
        if place not in by_place:
            fail(path, "%s at %d (%d bytes) not located; located %s" % (name, place[0], place[1], sorted(by_place)))
            continue
        if not generated:
            continue
        rc, ours, err = extract(path, by_place[place]["index"])
        theirs_bytes = exiftool_binary(path, name)
        if rc != 0 or ours != theirs_bytes:
            fail(path, "--extract of %s differs from exiftool -b -%s (%s)" % (name, name, err.strip()))

    # The metadata of a read that asks for metadata only (the embedded previews are not needed).
    summary = qvtool_json(path, "--kinds", "0x100")
    if summary["result"] != 0:
        fail(path, "the metadata read answered %d" % summary["result"])
        return
    make_case_free = path.lower().endswith(MAKE_CASE_FREE)
    if (str(summary.get("make")).lower() != str(theirs.get("Make")).lower()) if make_case_free else \
            summary.get("make") != theirs.get("Make"):
        fail(path, "make %r, exiftool %r" % (summary.get("make"), theirs.get("Make")))
    if str(summary.get("model")).strip() != str(theirs.get("Model")).strip():
        fail(path, "model %r, exiftool %r" % (summary.get("model"), theirs.get("Model")))
    if "Orientation" in theirs and summary.get("cameraOrientation") != theirs["Orientation"]:
        fail(path, "camera orientation %r, exiftool %r" % (summary.get("cameraOrientation"), theirs["Orientation"]))
    if "ISO" in theirs and summary.get("iso") != theirs["ISO"]:
        fail(path, "ISO %r, exiftool %r" % (summary.get("iso"), theirs["ISO"]))
    if "ExposureTime" in theirs and abs(summary.get("exposure", -1) - float(theirs["ExposureTime"])) > 1e-6:
        fail(path, "exposure %r, exiftool %r" % (summary.get("exposure"), theirs["ExposureTime"]))
    if "SerialNumber" in theirs and not same_serial(summary.get("serial"), theirs["SerialNumber"]):
        fail(path, "serial %r, exiftool %r" % (summary.get("serial"), theirs["SerialNumber"]))
    if "LensModel" in theirs and summary.get("lensModel") != str(theirs["LensModel"]):
        fail(path, "lens model %r, exiftool %r" % (summary.get("lensModel"), theirs["LensModel"]))
    # The capture date a user sorts by: DateTimeOriginal, else the modification date.
    taken = str(theirs.get("DateTimeOriginal") or theirs.get("ModifyDate") or "")[:19]
    if DATE_FORM.match(taken) and not taken.startswith("0000") and summary.get("captureDate") != taken:
        fail(path, "capture date %r, exiftool %r" % (summary.get("captureDate"), taken))
    size = theirs.get("ImageSize")
    if size and path.lower().endswith(SIZE_CHECKED):
        ours = [summary.get("width"), summary.get("height")]
        upright = [int(v) for v in str(size).replace("x", " ").split()]
        if path.lower().endswith(SIZE_FROM_SENSOR) and summary.get("cameraOrientation") in (6, 8):
            upright.reverse()
        if ours != upright:
            fail(path, "size %r, exiftool %r" % (ours, size))
    if generated and not os.path.basename(path).startswith("fault-"):
        same_bytes_as_exiftool(path, blocks)
    exifprobe_offsets(path, blocks)
    summary = qvtool_json(path)
    slots = {k: [v["width"], v["height"]] for k, v in summary["slots"].items()}
    if expected_slots is not None and (summary["result"] != 0 or slots != expected_slots):
        fail(path, "result %d, slots %r, expected %r" % (summary["result"], slots, expected_slots))
    if expected_orientation is not None and summary.get("orientation") != expected_orientation:
        fail(path, "orientation %r, expected %r" % (summary.get("orientation"), expected_orientation))
    if os.path.basename(path) == "CanonRaw.crw" and summary["result"] != 1:
        # Its JPEG record is a dummy of a few bytes: a read that wants the JPEG finds none and answers 1.
        fail(path, "a read wanting the JPEG answered %d, not 1" % summary["result"])
    if not generated:
        # The suite's previews are dummy blocks of a few bytes: no JPEG decodes from them.
        big = [k for k in slots if k != "thumbnail"]
        if big:
            fail(path, "a dummy preview gave the %s slot" % big[0])


def same_bytes_as_exiftool(path, blocks):
    """Each JPEG exiftool extracts is the bytes of one located block."""
    for name in BINARY_TAGS:
        theirs = exiftool_binary(path, name)
        if not theirs.startswith(b"\xff\xd8"):
            continue
        found = False
        for b in blocks:
            if b["length"] != len(theirs):
                continue
            rc, ours, _ = extract(path, b["index"])
            found = found or (rc == 0 and ours == theirs)
        if not found:
            fail(path, "no located block holds exiftool's %s (%d bytes)" % (name, len(theirs)))


# The bytes of exifprobe's listing read: it lists a CRW heap that contains itself again and again
# without end (hundreds of megabytes), and its first megabytes hold every block it names.
EXIFPROBE_LIMIT = 4 << 20


def exifprobe_listing(path):
    with subprocess.Popen(["exifprobe", path], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL) as run:
        data = run.stdout.read(EXIFPROBE_LIMIT)
        run.kill()
    return data.decode(errors="replace")


def exifprobe_offsets(path, blocks):
    """The CRW root heap's JPEG and an ORF maker note's thumbnail where exifprobe finds them; inside a
    maker note with an ID header ("OLYMPUS") exifprobe counts the values' offsets from the note."""
    if not shutil.which("exifprobe") or not path.lower().endswith((".crw", ".orf")):
        return
    text = re.sub(r"\x1b\[[0-9;]*m", "", exifprobe_listing(path))
    places = {(b["offset"], b["length"]) for b in blocks}
    wanted = []
    for m in re.finditer(r"@0x[0-9a-f]+=(\d+)\s*:\s*Start of JpegImage length (\d+)", text):
        wanted.append((int(m.group(1)), int(m.group(2))))
    note = re.search(r"MakerNote\s+\[7 =UNDEFINED\s+\d+\]\s+= @0x[0-9a-f]+=(\d+)", text)
    scheme = re.search(r"MakerNoteId\s+= '(\w+)'", text)
    for m in re.finditer(r"@0x[0-9a-f]+=(\d+)\s*:\s*# Start of JPEG Thumbnail from MakerNote length (\d+)", text):
        base = int(note.group(1)) if note and scheme and scheme.group(1) == "OLYMPUS" else 0
        wanted.append((base + int(m.group(1)), int(m.group(2))))
    for place in wanted:
        if not holds_jpeg(path, *place):
            if place in places:
                fail(path, "exifprobe's block at %d (%d bytes) holds no whole JPEG but is located" % place)
        elif place not in places:
            fail(path, "exifprobe's block at %d (%d bytes) not located; located %s" % (place[0], place[1], sorted(places)))


def main():
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([RAWGEN, folder], check=True)
        expected = json.load(open(os.path.join(folder, "expected.json")))
        names = sorted(n for n in expected if n.lower().endswith(EXTENSIONS))
        every = [os.path.join(folder, n) for n in names] + \
            [os.path.join(TESTDATA, "exiftool-images", n) for n in SUITE_FILES]
        prefetch_json(every)
        prefetch_blocks(every, folder)
        prefetch_exiftool([p for p in every if json.loads(LOCATE_CACHE[p])["result"] != -1])
        for name in names:
            check(os.path.join(folder, name), True, expected[name]["slots"], expected[name].get("orientation"))
    for name in SUITE_FILES:
        check(os.path.join(TESTDATA, "exiftool-images", name), False, None)
    print("checked: %s" % ", ".join(checked))
    if no_extractor:
        print("no extractor registered yet for: %s" % ", ".join(no_extractor))
    for line in failures:
        print("FAIL " + line)
    if not checked:
        print("FAIL nothing was checked")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
