#!/usr/bin/python3
"""`qvtool meta --json` over real JPEG files.

sweep QVTOOL: every JPEG of the exiftool test images and of the goexif package goes through
  qvtool meta; fails on a sanitizer report, a crash, output that is not JSON, or a JPEG that no
  reader takes. Corrupt files may be refused; they must not crash.
compare QVTOOL FILE...: (names inside the exiftool images or goexif's exif folder will do) the fields both sides know, against exiftool (-n, numbers unconverted),
  through the mapping table below; also the ICC profile's MD5 and the XMP packet's length.
  Fails on any value that differs. The profile is the document's as the core writes it out, so
  a profile that the colour engine stores differently shows as a different MD5; a file whose
  IPTC block no longer matches the digest its XMP records takes IPTC values first."""
import hashlib
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tiff"))
from exif_block import find_testdata  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from exiftool_session import ExifTool  # noqa: E402

GOEXIF = "/usr/share/gocode/src/github.com/rwcarlsen/goexif"
SANITIZER_MARKS = ("AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer", "runtime error:")

# Our field name -> exiftool's "group:tag" names (exiftool -n -G1: numbers unconverted, the
# directory as group), in the order our reconciliation prefers the sources; the first one
# exiftool has is compared. Values exiftool converts (APEX values, signed GPS degrees) and the
# image size, which our readers give as shown (after the orientation), are left out.
EXIFTOOL_NAMES = {
    "Make": ["IFD0:Make", "XMP-tiff:Make"],
    "Model": ["IFD0:Model", "XMP-tiff:Model"],
    "XResolution": ["IFD0:XResolution"],
    "YResolution": ["IFD0:YResolution"],
    "ResolutionUnit": ["IFD0:ResolutionUnit"],
    "Software": ["IFD0:Software"],
    "DateTime": ["IFD0:ModifyDate", "XMP-xmp:ModifyDate"],
    "DateTimeOriginal": ["ExifIFD:DateTimeOriginal"],
    "DateTimeDigitized": ["ExifIFD:CreateDate"],
    "OffsetTime": ["ExifIFD:OffsetTime"],
    "OffsetTimeOriginal": ["ExifIFD:OffsetTimeOriginal"],
    "Description": ["IFD0:ImageDescription", "XMP-dc:Description", "IPTC:Caption-Abstract"],
    "Artist": ["XMP-dc:Creator", "IFD0:Artist", "IPTC:By-line"],
    "Copyright": ["IFD0:Copyright", "XMP-dc:Rights", "IPTC:CopyrightNotice"],
    "ExposureTime": ["ExifIFD:ExposureTime"],
    "FNumber": ["ExifIFD:FNumber"],
    "ExposureProgram": ["ExifIFD:ExposureProgram"],
    "ISOSpeedRatings": ["ExifIFD:ISO"],
    "ExposureBiasValue": ["ExifIFD:ExposureCompensation"],
    "MeteringMode": ["ExifIFD:MeteringMode"],
    "Flash": ["ExifIFD:Flash"],
    "FocalLength": ["ExifIFD:FocalLength"],
    "FocalLengthIn35mmFilm": ["ExifIFD:FocalLengthIn35mmFormat"],
    "PixelXDimension": ["ExifIFD:ExifImageWidth"],
    "PixelYDimension": ["ExifIFD:ExifImageHeight"],
    "WhiteBalance": ["ExifIFD:WhiteBalance"],
    "FocalPlaneXResolution": ["ExifIFD:FocalPlaneXResolution"],
    "FocalPlaneYResolution": ["ExifIFD:FocalPlaneYResolution"],
    "FocalPlaneResolutionUnit": ["ExifIFD:FocalPlaneResolutionUnit"],
    "SerialNumber": ["ExifIFD:SerialNumber", "XMP-aux:SerialNumber"],
    "LensMake": ["ExifIFD:LensMake"],
    "LensModel": ["ExifIFD:LensModel"],
    "LensSerialNumber": ["ExifIFD:LensSerialNumber"],
    "UserComment": ["ExifIFD:UserComment"],
    "GPSLatitudeRef": ["GPS:GPSLatitudeRef"],
    "GPSLongitudeRef": ["GPS:GPSLongitudeRef"],
    "GPSAltitude": ["GPS:GPSAltitude"],
    "GPSAltitudeRef": ["GPS:GPSAltitudeRef"],
    "GPSImgDirection": ["GPS:GPSImgDirection"],
    "GPSMapDatum": ["GPS:GPSMapDatum"],
    "GPSDateStamp": ["GPS:GPSDateStamp"],
    "Title": ["XMP-dc:Title"],
    "Rating": ["IFD0:Rating", "XMP-xmp:Rating"],
    "Label": ["XMP-xmp:Label"],
    "Keywords": ["XMP-dc:Subject", "IPTC:Keywords"],
    "City": ["XMP-photoshop:City", "IPTC:City"],
    "State": ["XMP-photoshop:State", "IPTC:Province-State"],
    "Country": ["XMP-photoshop:Country", "IPTC:Country-PrimaryLocationName"],
    "Headline": ["XMP-photoshop:Headline", "IPTC:Headline"],
    "CreditLine": ["XMP-photoshop:Credit", "IPTC:Credit"],
    "Source": ["XMP-photoshop:Source", "IPTC:Source"],
    "Instructions": ["XMP-photoshop:Instructions", "IPTC:SpecialInstructions"],
}
# The Global resolution unit is the document's density unit (1 per inch, 2 per centimetre);
# EXIF counts 2 for inch and 3 for centimetre.
OUR_UNITS = {"ResolutionUnit": lambda unit: {1: 2, 2: 3}.get(unit, 1)}
# GPS triples: compared as unsigned decimal degrees (exiftool keeps the reference apart).
GPS_TRIPLES = {"GPSLatitude": "GPS:GPSLatitude", "GPSLongitude": "GPS:GPSLongitude"}


def jpegs():
    """Every JPEG of the two suites, and whether it is one of goexif's corrupt files."""
    found = []
    images = os.path.join(find_testdata(), "exiftool-images")
    for root in (images, GOEXIF):
        for dirpath, _, files in os.walk(root):
            for name in sorted(files):
                if name.lower().endswith((".jpg", ".jpeg")):
                    found.append((os.path.join(dirpath, name), "corrupt" in dirpath.split(os.sep)))
    return sorted(found)


def run_meta(qvtool, path):
    result = subprocess.run([qvtool, "meta", "--json", path], capture_output=True, text=True, errors="replace",
                            timeout=300)
    return result.returncode, result.stdout, result.stderr


def sweep_one(qvtool, path, corrupt, bad, refused):
    rc, out, err = run_meta(qvtool, path)
    if rc < 0 or any(mark in err for mark in SANITIZER_MARKS):
        bad.append(f"{path}: {'signal ' + str(-rc) if rc < 0 else 'sanitizer report'}\n{err[-2000:]}")
    elif rc == 0:
        try:
            json.loads(out)
        except ValueError as e:
            bad.append(f"{path}: output is not JSON ({e})")
    elif "(1026)" in err and not corrupt:
        bad.append(f"{path}: no reader took it\n{err.strip()}")
    else:
        refused.append(f"{path}: {err.strip()}")


def sweep_together(qvtool, files, bad, refused):
    """All files through one qvtool process (an array of objects, each naming its file; a file
    that cannot be read is named in a message and left out). False when the run crashed, reported
    to a sanitizer or printed no JSON array: the files are then read one by one to name the one."""
    run = subprocess.run([qvtool, "meta", "--json"] + [path for path, _ in files], capture_output=True, text=True,
                         errors="replace", timeout=1200)
    if run.returncode < 0 or any(mark in run.stderr for mark in SANITIZER_MARKS):
        return False
    try:
        objects = json.loads(run.stdout)
    except ValueError:
        return False
    read = {o.get("SourceFile") for o in objects if isinstance(o, dict)}
    lines = run.stderr.splitlines()
    for path, corrupt in files:
        if path in read:
            continue
        err = "\n".join(line for line in lines if f" {path} (" in line)
        if not err:
            bad.append(f"{path}: neither read nor refused")
        elif "(1026)" in err and not corrupt:
            bad.append(f"{path}: no reader took it\n{err.strip()}")
        else:
            refused.append(f"{path}: {err.strip()}")
    return True


def sweep(qvtool):
    files = jpegs()
    if not files:
        print("no JPEG test files found")
        return 1
    bad, refused = [], []
    if not sweep_together(qvtool, files, bad, refused):
        bad, refused = [], []
        for path, corrupt in files:
            sweep_one(qvtool, path, corrupt, bad, refused)
    for line in refused:
        print("refused:", line)
    for line in bad:
        print("FAIL:", line)
    print(f"{len(files)} files, {len(refused)} refused, {len(bad)} failures")
    return 1 if bad else 0


def number(value):
    if isinstance(value, bool):
        return None
    if isinstance(value, (int, float)):
        return float(value)
    try:
        return float(str(value).strip())
    except ValueError:
        return None


def same(ours, theirs):
    a, b = number(ours), number(theirs)
    if a is not None and b is not None:
        return abs(a - b) <= 1e-6 * max(1.0, abs(a), abs(b))
    if isinstance(ours, list) or isinstance(theirs, list):
        left = ours if isinstance(ours, list) else [ours]
        right = theirs if isinstance(theirs, list) else [theirs]
        return [str(x).strip() for x in left] == [str(x).strip() for x in right]
    return str(ours).strip() == str(theirs).strip()


def exiftool(args, *paths):
    return subprocess.run(["exiftool"] + args + list(paths), capture_output=True, check=True).stdout


def resolve(name):
    """A path as given, else a name inside the exiftool test images or goexif's exif folder."""
    if os.path.exists(name):
        return name
    for folder in (os.path.join(find_testdata(), "exiftool-images"),
                   os.path.join(GOEXIF, "exif")):
        if os.path.exists(os.path.join(folder, name)):
            return os.path.join(folder, name)
    return name


def meta_all(qvtool, paths):
    """Each file's `qvtool meta --json` answer as (rc, object or None, messages), from one run over
    all of them; each file alone when that run fails, reports anything or leaves a file out."""
    run = subprocess.run([qvtool, "meta", "--json"] + paths, capture_output=True, text=True, errors="replace",
                         timeout=1200)
    try:
        objects = json.loads(run.stdout) if run.returncode == 0 and not run.stderr.strip() else None
    except ValueError:
        objects = None
    if isinstance(objects, list) and [o.pop("SourceFile", None) for o in objects] == paths:
        return [(0, o, "") for o in objects]
    answers = []
    for path in paths:
        rc, out, err = run_meta(qvtool, path)
        answers.append((rc, json.loads(out) if rc == 0 else None, err))
    return answers


def compare(qvtool, paths):
    paths = [resolve(p) for p in paths]
    # qvtool and exiftool each read all the files in one process.
    answers = meta_all(qvtool, paths)
    listings = {tags.get("SourceFile"): tags for tags in json.loads(exiftool(["-j", "-n", "-G1"], *paths))}
    # The listings and blocks read from each file below come from one exiftool process.
    each = ExifTool()
    try:
        failures, compared = compare_files(paths, answers, listings, each)
    finally:
        each.close()
    print(f"{len(paths)} files, {compared} values compared, {failures} differ")
    return 1 if failures else 0


def compare_files(paths, answers, listings, exiftool):
    failures = compared = 0
    for path, (rc, ours, err) in zip(paths, answers):
        if rc != 0:
            print(f"FAIL: {path}: qvtool meta answered {rc}: {err.strip()}")
            failures += 1
            continue
        theirs = listings[path]
        # The effective value of a field is the Global one; a field that only a source
        # namespace holds is compared from there.
        fields = {}
        for space, values in ours.items():
            if isinstance(values, dict):
                for name, value in values.items():
                    if space == "Global" or name not in fields:
                        fields[name] = value
        for name, tags in EXIFTOOL_NAMES.items():
            tag = next((t for t in tags if t in theirs), None)
            if name in fields and tag and fields[name] is not None:
                compared += 1
                value = OUR_UNITS[name](fields[name]) if name in OUR_UNITS else fields[name]
                if not same(value, theirs[tag]):
                    print(f"FAIL: {path}: {name} is {fields[name]!r}, exiftool's {tag} {theirs[tag]!r}")
                    failures += 1
        for name, tag in GPS_TRIPLES.items():
            if isinstance(fields.get(name), list) and tag in theirs and None not in fields[name]:
                compared += 1
                d, m, s = fields[name]
                if not same(d + m / 60 + s / 3600, abs(float(theirs[tag]))):
                    print(f"FAIL: {path}: {name} is {fields[name]!r}, exiftool's {tag} {theirs[tag]!r}")
                    failures += 1
        if "ICC_Profile" in exiftool(["-s", "-G", "-a", "-icc_profile:all"], path).decode(errors="replace"):
            icc = exiftool(["-b", "-icc_profile"], path)
            compared += 1
            digest = hashlib.md5(icc).hexdigest()
            if ours.get("ICCProfileMD5") != digest:
                print(f"FAIL: {path}: ICC profile MD5 {ours.get('ICCProfileMD5')}, exiftool's {digest}")
                failures += 1
        # The raw packet of a file whose XMP fits one segment is exiftool's packet as stored.
        if "XMP-xmpNote:HasExtendedXMP" not in theirs:
            xmp = exiftool(["-b", "-xmp"], path)
            if xmp:
                compared += 1
                if ours.get("XMPLength") != len(xmp):
                    print(f"FAIL: {path}: XMP length {ours.get('XMPLength')}, exiftool's {len(xmp)}")
                    failures += 1
    return failures, compared


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("sweep", "compare"):
        print(__doc__)
        return 2
    if sys.argv[1] == "sweep":
        return sweep(sys.argv[2])
    return compare(sys.argv[2], sys.argv[3:])


if __name__ == "__main__":
    sys.exit(main())
