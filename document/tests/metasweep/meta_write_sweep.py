#!/usr/bin/python3
"""In-place metadata writes over real JPEG files (exiftool, exiv2 and djpeg from scripts/packages.txt).

sweep QVTOOL: every JPEG of the shared test data's exiftool images and of the goexif samples
  (not its corrupt files) is copied and given a title, three keywords (one not ASCII), a rating,
  a city and an orientation with `qvtool meta-write`. Then exiftool reads the new values,
  exiv2 shows them in its EXIF, IPTC and XMP listings, the orientation stands in directory 0,
  the bytes from the start of scan to the end are the original's (an IPTC block is rewritten
  where the file had one, and made where it had none, since the edit gives keywords, which the
  readers that know IPTC alone look for there), and djpeg decodes the file
  when it decoded the original. A file meta-write refuses must be left as it was, and only
  files whose segments end before any start of scan (the goexif samples that hold only their
  EXIF segment) may be refused.
caption QVTOOL: a caption (Description) written into JPEGs whose APP13 segment holds an IPTC
  block, with and without a caption, lands in that block: exiftool's IPTC:Caption-Abstract and
  exiv2's Iptc.Application2.Caption give it and the block's other datasets stay; one longer than
  the IIM's 2000 bytes is cut there at a whole character while the XMP keeps it whole. A JPEG
  without an IPTC block gets the caption in XMP and EXIF, and no block is made for it."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tiff"))
from exif_block import find_testdata  # noqa: E402

GOEXIF = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif"
# LeakSanitizer's own tracer can crash at exit on this system when a library loaded at run
# time (Exempi, which keeps its last error in thread-local storage) has used dynamic TLS; the
# file is then written again from its original with the leak check leaving TLS unscanned and
# glib's start-up slices (held in TLS) suppressed, so leaks of our own code are still caught.
LSAN_TRACER_CRASH = "LeakSanitizer has encountered a fatal error"
LSAN_WITHOUT_TLS = "use_tls=0:suppressions=" + os.path.join(here, "lsan-dynamic-tls.supp")
EDIT = ["Title=Sweep tïtle", "Keywords=eins,zwëi,drei", "Rating=4", "City=Zürich", "Orientation=6"]


def start_of_scan(data):
    """The offset of the first start-of-scan marker, walking the segments from the start of
    image (so an SOS inside a thumbnail does not count); None when the walk fails."""
    if data[:2] != b"\xff\xd8":
        return None
    at = 2
    while at + 4 <= len(data):
        if data[at] != 0xFF:
            return None
        while at < len(data) and data[at] == 0xFF:
            at += 1
        if at >= len(data):
            return None
        marker = data[at]
        if marker == 0xDA:
            return at - 1
        if 0xD0 <= marker <= 0xD9 or marker == 0x01:
            at += 1
            continue
        length = int.from_bytes(data[at + 1:at + 3], "big")
        if length < 2:
            return None
        at += 1 + length
    return None


def meta_write(qvtool, path, original, args):
    run = subprocess.run([qvtool, "meta-write", path] + args, capture_output=True, text=True, errors="replace")
    if LSAN_TRACER_CRASH in run.stderr:
        open(path, "wb").write(original)
        env = dict(os.environ, LSAN_OPTIONS=LSAN_WITHOUT_TLS)
        run = subprocess.run([qvtool, "meta-write", path] + args, capture_output=True, text=True, errors="replace",
                             env=env)
    return run


def meta_write_together(qvtool, paths, originals, args):
    """meta-write over all the files in one process: (status, messages) of each file, a file's
    messages being the lines that name it; None when the run crashed or reported to a sanitizer
    (the files are then put back, to be written one by one and the file named)."""
    run = subprocess.run([qvtool, "meta-write"] + paths + args, capture_output=True, text=True, errors="replace")
    if LSAN_TRACER_CRASH in run.stderr:
        for path, original in zip(paths, originals):
            open(path, "wb").write(original)
        env = dict(os.environ, LSAN_OPTIONS=LSAN_WITHOUT_TLS)
        run = subprocess.run([qvtool, "meta-write"] + paths + args, capture_output=True, text=True, errors="replace",
                             env=env)
    if "Sanitizer" in run.stderr or "runtime error:" in run.stderr or run.returncode < 0:
        for path, original in zip(paths, originals):
            open(path, "wb").write(original)
        return None
    lines = run.stderr.splitlines()
    results = {}
    for path in paths:
        own = "\n".join(line for line in lines if f" {path} (" in line or line.endswith(f" {path}"))
        results[path] = (1 if own else 0, own)
    return results


def decodes(path):
    return subprocess.run(["djpeg", "-outfile", os.devnull, path], capture_output=True).returncode == 0


def exiftool(args, path):
    return subprocess.run(["exiftool"] + args + [path], capture_output=True, text=True, errors="replace").stdout


def exiv2(option, path):
    return subprocess.run(["exiv2", option, path], capture_output=True, text=True, errors="replace").stdout


def jpegs():
    found = []
    images = os.path.join(find_testdata(), "exiftool-images")
    if os.path.isdir(images):
        found += [os.path.join(images, n) for n in sorted(os.listdir(images)) if n.lower().endswith((".jpg", ".jpeg"))]
    for folder in (GOEXIF, os.path.join(GOEXIF, "samples")):
        if os.path.isdir(folder):
            found += [os.path.join(folder, n) for n in sorted(os.listdir(folder)) if n.lower().endswith(".jpg")]
    return found


def exiv2_listings(option, paths):
    """exiv2's listing of each file, by path, from one exiv2 process (it prefixes each line with
    the file's path when given several)."""
    listings = {path: "" for path in paths}
    if not paths:
        return listings
    text = subprocess.run(["exiv2", option] + paths, capture_output=True, text=True, errors="replace").stdout
    for line in text.splitlines():
        path, _, rest = line.partition("  ")
        if path in listings:
            listings[path] += rest.lstrip() + "\n"
    return listings


def sweep(qvtool, folder):
    files = jpegs()
    if not files:
        return ["no JPEG test files found"]
    failures, refused, written = [], [], []
    copies = []
    for source in files:
        path = os.path.join(folder, "sweep-" + os.path.basename(source))
        shutil.copyfile(source, path)  # the contents: the test files are read-only
        copies.append(path)
    # exiftool and exiv2 start once for all the files, after the writes, and qvtool writes them
    # all in one process.
    originals = [open(path, "rb").read() for path in copies]
    together = meta_write_together(qvtool, copies, originals, EDIT)
    for source, path, original in zip(files, copies, originals):
        name = os.path.basename(source)
        if together is not None:
            returncode, stderr = together[path]
        else:
            run = meta_write(qvtool, path, original, EDIT)
            returncode, stderr = run.returncode, run.stderr
            if "Sanitizer" in stderr or "runtime error:" in stderr or returncode < 0:
                failures.append(f"{name}: crash or sanitizer report\n{stderr[-2000:]}")
                continue
        rewritten = open(path, "rb").read()
        if returncode != 0:
            refused.append(f"{name}: {stderr.strip()}")
            if rewritten != original:
                failures.append(f"{name}: refused, yet the file changed")
            if start_of_scan(original) is not None:
                failures.append(f"{name}: meta-write refused it: {stderr.strip()}")
            continue
        before, after = start_of_scan(original), start_of_scan(rewritten)
        if before is None or after is None or original[before:] != rewritten[after:]:
            failures.append(f"{name}: the bytes from the start of scan on changed")
        if decodes(source) and not decodes(path):
            failures.append(f"{name}: djpeg no longer decodes it")
        written.append(path)
    want = {"Title": "Sweep tïtle", "Subject": ["eins", "zwëi", "drei"], "Rating": 4, "City": "Zürich"}
    found = {}
    if written:
        # -IFD0:Orientation alone among the orientations: the JSON's Orientation is directory 0's.
        read = subprocess.run(["exiftool", "-j", "-n", "-Title", "-Subject", "-Rating", "-City", "-IFD0:Orientation"]
                              + written, capture_output=True, text=True, errors="replace").stdout
        found = {tags.get("SourceFile"): tags for tags in json.loads(read or "[]")}
    listings = exiv2_listings("-pa", written)
    for path in written:
        name = os.path.basename(path)[len("sweep-"):]
        tags = found.get(path, {})
        failures += [f"{name}: exiftool's {k} is {tags.get(k)!r}, not {v!r}" for k, v in want.items()
                     if tags.get(k) != v]
        if tags.get("Orientation") != 6:
            failures.append(f"{name}: the orientation is not 6 in directory 0")
        lines = listings[path].splitlines()
        listing = {"-pa": listings[path], "-pi": "\n".join(l for l in lines if l.startswith("Iptc.")),
                   "-px": "\n".join(l for l in lines if l.startswith("Xmp."))}
        # The IPTC block is rewritten where the file has one, and made (the edit gives keywords)
        # for a file without.
        for option, text in (("-pa", "Exif.Image.Orientation"), ("-pi", "Zürich"), ("-pi", "zwëi"),
                             ("-px", "Sweep tïtle"), ("-px", "zwëi")):
            if text not in listing[option]:
                failures.append(f"{name}: exiv2 {option} does not show {text!r}")
    for line in refused:
        print("refused:", line)
    print(f"{len(files)} files, {len(refused)} refused")
    return failures


def caption(qvtool, folder):
    failures = []
    from PIL import Image
    plain = os.path.join(folder, "plain.jpg")
    Image.new("RGB", (64, 48), (30, 90, 160)).save(plain, "JPEG", quality=85)
    # A block without a caption (exiftool adds one keyword), and one with a caption and more.
    keyword_only = os.path.join(folder, "keyword.jpg")
    shutil.copy(plain, keyword_only)
    subprocess.run(["exiftool", "-q", "-overwrite_original", "-IPTC:Keywords=alt", keyword_only], check=True)
    with_iptc = os.path.join(folder, "iptc.jpg")
    shutil.copyfile(os.path.join(find_testdata(), "exiftool-images", "IPTC.jpg"), with_iptc)
    long_text = "x" + "é" * 1000  # 2001 bytes: byte 2000 is the first half of the last 'é'
    cases = [(keyword_only, "Nëw caption", "Nëw caption"), (with_iptc, "Replaced caption ü", "Replaced caption ü"),
             (with_iptc, long_text, "x" + "é" * 999)]
    for path, text, expected in cases:
        name = os.path.basename(path)
        original = open(path, "rb").read()
        run = meta_write(qvtool, path, original, ["Description=" + text])
        if run.returncode != 0 or "Sanitizer" in run.stderr or "runtime error:" in run.stderr:
            failures.append(f"{name}: meta-write answered {run.returncode}: {run.stderr.strip()[-1500:]}")
            continue
        got = exiftool(["-s3", "-charset", "iptc=utf8", "-IPTC:Caption-Abstract"], path).rstrip("\n")
        if got != expected:
            failures.append(f"{name}: exiftool's IPTC:Caption-Abstract is {got[:40]!r}… ({len(got.encode())} bytes), "
                            f"not {expected[:40]!r}… ({len(expected.encode())} bytes)")
        line = next((l for l in exiv2("-pi", path).splitlines() if l.startswith("Iptc.Application2.Caption")), "")
        if not line.rstrip().endswith(expected):
            failures.append(f"{name}: exiv2 -pi gives {line[:100]!r}")
        if "Iptc.Application2.Keywords" not in exiv2("-pi", path):
            failures.append(f"{name}: the block's keywords were lost")
        # The block stands in an APP13 "Photoshop 3.0" segment before the start of scan.
        data = open(path, "rb").read()
        sos, app13 = start_of_scan(data), data.find(b"Photoshop 3.0\x00")
        if sos is None or app13 < 4 or app13 > sos or data[app13 - 4:app13 - 2] != b"\xff\xed":
            failures.append(f"{name}: no APP13 segment before the start of scan")
        if exiftool(["-s3", "-XMP-dc:Description"], path).rstrip("\n") != text:
            failures.append(f"{name}: the XMP description is not the whole text")
    # A file without an IPTC block gets the caption in XMP and EXIF; no block is made for it.
    original = open(plain, "rb").read()
    run = meta_write(qvtool, plain, original, ["Description=Plain caption"])
    if run.returncode != 0:
        failures.append(f"plain.jpg: meta-write answered {run.returncode}: {run.stderr.strip()[-1500:]}")
    else:
        if exiftool(["-s3", "-XMP-dc:Description"], plain).strip() != "Plain caption":
            failures.append("plain.jpg: the XMP description is missing")
        if exiftool(["-s3", "-IFD0:ImageDescription"], plain).strip() != "Plain caption":
            failures.append("plain.jpg: the EXIF image description is missing")
        if exiv2("-pi", plain).strip():
            failures.append("plain.jpg: an IPTC block was made")
    return failures


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("sweep", "caption"):
        print(__doc__)
        return 2
    for tool in ("exiftool", "exiv2", "djpeg"):
        if not shutil.which(tool):
            print(f"{tool} is missing (it is in scripts/packages.txt)")
            return 1
    with tempfile.TemporaryDirectory() as folder:
        os.environ["ZELK_HOME"] = os.path.join(folder, "home")
        os.makedirs(os.environ["ZELK_HOME"])
        failures = (sweep if sys.argv[1] == "sweep" else caption)(sys.argv[2], folder)
    for line in failures:
        print("FAIL:", line)
    print("ok" if not failures else f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
