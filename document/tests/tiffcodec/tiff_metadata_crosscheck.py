#!/usr/bin/python3
"""Metadata through TIFF: a camera JPEG given XMP and IPTC fields, saved by qvtool as TIFF and
back as JPEG, shows the same exiftool fields as the same JPEG saved as JPEG; the TIFF itself
holds the main-image fields in directory 0, the EXIF and GPS values, the IPTC block as LONG
values, and validates. A gray document carries no image-resource block."""
import json
import os
import subprocess
import sys
import tempfile

QVTOOL = sys.argv[1]
SAMPLE = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/samples/has-lens-info.jpg"
failures = []

# Fields that describe the file rather than the photo, or differ by container by design.
SKIPPED_GROUPS = ("File:", "ExifTool:", "Composite:", "JFIF:", "ICC_Profile:", "ICC-header:", "Photoshop:")
SKIPPED_NAMES = ("ThumbnailImage", "ThumbnailOffset", "ThumbnailLength", "ImageWidth", "ImageHeight",
                 "ExifImageWidth", "ExifImageHeight", "XResolution", "YResolution", "ResolutionUnit",
                 "Compression", "YCbCrPositioning", "YCbCrSubSampling", "BitsPerSample", "ColorComponents",
                 "EncodingProcess", "SourceFile", "Software", "ModifyDate", "MetadataDate",
                 "ExifByteOrder", "CurrentIPTCDigest", "IPTCDigest", "Orientation")


def run(*args):
    result = subprocess.run(args, capture_output=True)
    if result.returncode != 0:
        raise RuntimeError("%s failed: %s" % (" ".join(args), result.stderr.decode(errors="replace")))
    return result.stdout.decode(errors="replace")


def fields(path):
    found = json.loads(run("exiftool", "-j", "-G", path))[0]
    return {k: v for k, v in found.items()
            if not k.startswith(SKIPPED_GROUPS) and k.split(":", 1)[-1] not in SKIPPED_NAMES}


work = tempfile.mkdtemp(prefix="tiff-metadata-")
os.environ["ZELK_HOME"] = work
try:
    source = os.path.join(work, "source.jpg")
    run("cp", SAMPLE, source)
    run("exiftool", "-q", "-overwrite_original", "-Artist=Ansel Example", "-Copyright=(c) Example Studio",
        "-ImageDescription=Harbour at noon", "-XMP:Rating=4", "-IPTC:Keywords=harbour",
        "-IPTC:Keywords=noon", "-IPTC:City=Stockholm", "-XMP:Title=Square", "-GPSLatitude=59.33",
        "-GPSLatitudeRef=N", "-GPSLongitude=18.07", "-GPSLongitudeRef=E", "-IFD0:Rating=4", source)
    as_jpeg = os.path.join(work, "as.jpg")
    as_tiff = os.path.join(work, "as.tif")
    back = os.path.join(work, "back.jpg")
    run(QVTOOL, "convert", source, as_jpeg)
    run(QVTOOL, "convert", source, as_tiff)
    run(QVTOOL, "convert", as_tiff, back)

    expected, got = fields(as_jpeg), fields(back)
    for key in sorted(set(expected) | set(got)):
        if expected.get(key) != got.get(key):
            failures.append("%s: JPEG save %r, TIFF and back %r" % (key, expected.get(key), got.get(key)))

    main = json.loads(run("exiftool", "-j", "-G1", "-IFD0:all", "-ExifIFD:all", "-GPS:all", as_tiff))[0]
    for key, value in {"IFD0:Artist": "Ansel Example", "IFD0:Copyright": "(c) Example Studio",
                       "IFD0:ImageDescription": "Harbour at noon", "IFD0:Rating": 4}.items():
        if main.get(key) != value:
            failures.append("TIFF %s: %r, expected %r" % (key, main.get(key), value))
    for key in ("IFD0:ModifyDate", "ExifIFD:DateTimeOriginal", "ExifIFD:ExposureTime", "GPS:GPSLatitude",
                "GPS:GPSLongitude", "IFD0:Make", "IFD0:Model"):
        if key not in main:
            failures.append("TIFF lacks %s" % key)
    # The camera's GPS directory has no version or processing method, which exiftool asks of a
    # TIFF's GPS directory, and exiftool calls the main image's rating (which is to be there)
    # non-standard in a TIFF; every other warning counts.
    warnings = [line.split(":", 1)[1].strip() for line in
                run("exiftool", "-validate", "-warning", "-a", "-s", as_tiff).splitlines()
                if line.startswith("Warning")]
    warnings = [w for w in warnings if not w.startswith("Missing required TIFF GPS tag")
                and w != "[minor] Non-standard IFD0 tag 0x4746 Rating"]
    if warnings:
        failures.append("TIFF validation: " + "; ".join(warnings))
    tiffinfo = subprocess.run(["tiffinfo", as_tiff], capture_output=True)
    if tiffinfo.returncode != 0 or b"Error" in tiffinfo.stderr:
        failures.append("tiffinfo: " + tiffinfo.stderr.decode())
    iptc = [line for line in run("tiffdump", as_tiff).splitlines() if line.startswith("33723 ")]
    if len(iptc) != 1 or "LONG (4)" not in iptc[0]:
        failures.append("IPTC entry: %r" % iptc)

    gray = os.path.join(work, "gray.tif")
    run("convert", source, "-colorspace", "gray", "-depth", "8", os.path.join(work, "gray-source.tif"))
    run(QVTOOL, "convert", os.path.join(work, "gray-source.tif"), gray)
    if any(line.startswith("34377 ") for line in run("tiffdump", gray).splitlines()):
        failures.append("a gray TIFF carries an image-resource block")
finally:
    subprocess.run(["rm", "-rf", work])

for failure in failures:
    print(failure)
print("%d failures" % len(failures))
sys.exit(1 if failures else 0)
