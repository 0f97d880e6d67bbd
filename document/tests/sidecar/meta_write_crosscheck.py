"""qvtool meta-write against exiftool: with --sidecar the fields written are what exiftool reads
from the sidecar, a second write keeps the first one's fields and a refused value leaves the file;
into a JPEG the fields land in the file (orientation in IFD0), the bytes from the start of scan
to the end stay, djpeg still decodes it, and exiv2 reads the IPTC and XMP written; one call
writes several files."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

qvtool = sys.argv[1]
for tool in ("exiftool", "exiv2", "djpeg"):
    if not shutil.which(tool):
        sys.exit(f"{tool} is missing (it is in scripts/packages.txt)")


def exiftool(path):
    out = subprocess.run(["exiftool", "-j", "-n", path], check=True, capture_output=True, text=True).stdout
    return json.loads(out)[0]


with tempfile.TemporaryDirectory() as folder:
    os.environ["ZELK_HOME"] = folder
    image = os.path.join(folder, "IMG_0042.CR2")
    open(image, "wb").close()
    sidecar = os.path.join(folder, "IMG_0042.xmp")
    subprocess.run([qvtool, "meta-write", image, "Title=Tïtle", "Keywords=eins,zwëi,drei", "Rating=4",
                    "City=Zürich", "Orientation=6", "--sidecar"], check=True)
    tags = exiftool(sidecar)
    want = {"Title": "Tïtle", "Subject": ["eins", "zwëi", "drei"], "Rating": 4, "City": "Zürich",
            "Orientation": 6, "SidecarForExtension": "cr2"}
    failures = [f"{k}: {tags.get(k)!r} != {v!r}" for k, v in want.items() if tags.get(k) != v]

    subprocess.run([qvtool, "meta-write", image, "Copyright=© Someone", "Artist=A,B", "--sidecar"], check=True)
    tags = exiftool(sidecar)
    want.update({"Rights": "© Someone", "Creator": ["A", "B"]})
    failures += [f"after the second write {k}: {tags.get(k)!r} != {v!r}" for k, v in want.items() if tags.get(k) != v]

    before = open(sidecar, "rb").read()
    refused = subprocess.run([qvtool, "meta-write", image, "Rating=9", "--sidecar"], capture_output=True)
    if refused.returncode == 0 or open(sidecar, "rb").read() != before:
        failures.append("a refused rating changed the sidecar or answered success")

    # Into a JPEG file, in place.
    from PIL import Image
    jpeg = os.path.join(folder, "photo.jpg")
    Image.new("RGB", (64, 48), (200, 120, 40)).save(jpeg, "JPEG", quality=80)
    original = open(jpeg, "rb").read()
    subprocess.run([qvtool, "meta-write", jpeg, "Title=Tïtle", "Keywords=eins,zwëi,drei", "Rating=4",
                    "City=Zürich", "Orientation=6"], check=True)
    rewritten = open(jpeg, "rb").read()
    tags = exiftool(jpeg)
    want = {"Title": "Tïtle", "Subject": ["eins", "zwëi", "drei"], "Rating": 4, "City": "Zürich"}
    failures += [f"jpeg {k}: {tags.get(k)!r} != {v!r}" for k, v in want.items() if tags.get(k) != v]
    ifd0 = subprocess.run(["exiftool", "-s3", "-n", "-IFD0:Orientation", jpeg], capture_output=True, text=True).stdout
    if ifd0.strip() != "6":
        failures.append(f"jpeg IFD0 orientation: {ifd0.strip()!r}")
    sos = b"\xff\xda"
    if original[original.index(sos):] != rewritten[rewritten.index(sos):]:
        failures.append("jpeg: the bytes from the start of scan on changed")
    if subprocess.run(["djpeg", "-outfile", os.devnull, jpeg]).returncode != 0:
        failures.append("jpeg: djpeg cannot decode the rewritten file")
    exiv2 = subprocess.run(["exiv2", "-px", jpeg], capture_output=True, text=True).stdout
    exiv2 += subprocess.run(["exiv2", "-pa", jpeg], capture_output=True, text=True).stdout
    for text in ("Tïtle", "zwëi", "Zürich", "Exif.Image.Orientation"):
        if text not in exiv2:
            failures.append(f"jpeg: exiv2 does not show {text!r}")

    # A JPEG with an IPTC block: the fields written replace their datasets, the others stay.
    here = os.path.dirname(os.path.abspath(__file__))
    data = os.environ.get("ZELK_TESTDATA_DIR") or os.path.join(here, "..", "..", "..", "tests", "data")
    source = os.path.join(data, "exiftool-images", "IPTC.jpg")
    if not os.path.exists(source):
        sys.exit(f"the public test file is missing: {source}")
    iptc = os.path.join(folder, "iptc.jpg")
    shutil.copyfile(source, iptc)  # the contents: the test files are read-only

    def datasets(path):
        out = subprocess.run(["exiv2", "-pi", path], capture_output=True, text=True).stdout
        return [line.split()[0] for line in out.splitlines() if line.strip()], out
    before, _ = datasets(iptc)
    subprocess.run([qvtool, "meta-write", iptc, "City=Zürich", "Title=Nëw"], check=True)
    after, text = datasets(iptc)
    for name in before:
        if name not in after:
            failures.append(f"iptc.jpg: {name} was lost")
    for value in ("Zürich", "Nëw", "SuppCategory", "Urgency"):
        if value not in text:
            failures.append(f"iptc.jpg: exiv2 -pi does not show {value!r}")

    # Several files in one call: each gets the fields; a missing one fails the call (status 1)
    # without keeping the others from being written.
    copies = [os.path.join(folder, name) for name in ("one.jpg", "two.jpg")]
    for copy in copies:
        shutil.copyfile(source, copy)
    missing = os.path.join(folder, "missing.jpg")
    several = subprocess.run([qvtool, "meta-write", copies[0], missing, copies[1], "Title=Bëide", "Rating=2"],
                             capture_output=True, text=True)
    if several.returncode != 1 or "missing.jpg" not in several.stderr:
        failures.append(f"several files with a missing one: {several.returncode} {several.stderr!r}")
    for copy in copies:
        tags = exiftool(copy)
        if tags.get("Title") != "Bëide" or tags.get("Rating") != 2:
            failures.append(f"{os.path.basename(copy)}: {tags.get('Title')!r} {tags.get('Rating')!r}")
    if failures:
        sys.exit("\n".join(failures))
print("meta-write crosscheck: ok")
