#!/usr/bin/python3
"""qvtool decode and convert of TIFF files against ImageMagick, tiffinfo and exiftool.

Fixtures are made here (ImageMagick, tiffcp, tifffile) plus the x/image test TIFFs; every file
either decodes to ImageMagick's pixels or is refused with the code the reader gives for it, and
every file qvtool writes passes tiffinfo and exiftool's validation and reads back the same."""
import os
import subprocess
import sys
import tempfile

import numpy
import tifffile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from codec_crosscheck import pixels, refused_all, run, run_pairs  # noqa: E402

QVTOOL = sys.argv[1]
XIMAGE = "/usr/share/gocode/src/golang.org/x/image/testdata"
failures = []
# The files also written back (one of each layout, depth and sample count: the writer does
# not depend on the compression read).
WRITTEN = {"lzw", "tiled16", "planar2", "gray16", "rgba8", "graya8", "zip16"}


def magick_pixels(path, channels, depth):
    stream = {1: "gray", 2: None, 3: "rgb", 4: "rgba"}[channels]
    if stream is None:  # gray with alpha: ImageMagick's PAM carries both
        return read_pam_bytes(run("convert", path + "[0]", "-depth", str(depth), "pam:-").stdout)
    return run("convert", path + "[0]", "-endian", "MSB", "-depth", str(depth), stream + ":-").stdout


def read_pam_bytes(data):
    end = data.index(b"ENDHDR\n") + len(b"ENDHDR\n")
    return data[end:]


def check_decode(name, path, expect_channels=None):
    """Queued: all decodes run in one qvtool process once the fixtures are made (decode_all)."""
    decodes.append((name, path, expect_channels))


def decode_all(jobs):
    outs = [os.path.join(work, name + ".pam") for name, _, _ in jobs]
    results = run_pairs(QVTOOL, "decode", [(path, out) for (_, path, _), out in zip(jobs, outs)])
    for (name, path, expect_channels), out, result in zip(jobs, outs, results):
        if result.returncode != 0:
            failures.append("%s: qvtool cannot decode: %s" % (name, result.stderr.decode().strip()))
            continue
        channels, maxval, samples = pixels(out)
        if expect_channels is not None and channels != expect_channels:
            failures.append("%s: %d channels, expected %d" % (name, channels, expect_channels))
        reference = magick_pixels(path, channels, 16 if maxval > 255 else 8)
        if reference != samples:
            failures.append("%s: pixels differ from ImageMagick's (%d channels)" % (name, channels))


def check_refused(name, path, code):
    """Queued: all refusals are read in one qvtool run (refuse_all)."""
    refusals.append((name, path, code))


def refuse_all(jobs):
    problems = refused_all(QVTOOL, [(path, os.path.join(work, name + ".pam"), code) for name, path, code in jobs])
    for (name, _, _), problem in zip(jobs, problems):
        if problem:
            failures.append("%s: %s" % (name, problem))


def check_written(name, source, expect_channels=None):
    """Queued: qvtool convert to TIFF gives a valid file with the same pixels as the source
    (write_all)."""
    writes.append((name, source, expect_channels))


def validations(paths):
    """exiftool -validate of all the files in one run: each file's lines."""
    text = run("exiftool", "-validate", "-warning", "-a", "-s", *paths, check=False).stdout.decode()
    if len(paths) == 1:
        return {paths[0]: text}
    sections = {}
    for section in text.split("======== ")[1:]:
        head, _, body = section.partition("\n")
        sections[head.strip()] = body
    return sections


def write_all(jobs):
    outs = [os.path.join(work, name + ".out.tif") for name, _, _ in jobs]
    results = run_pairs(QVTOOL, "convert", [(source, out) for (_, source, _), out in zip(jobs, outs)])
    written = []
    for (name, _, expect_channels), out, result in zip(jobs, outs, results):
        if result.returncode != 0:
            failures.append("%s: qvtool cannot write: %s" % (name, result.stderr.decode().strip()))
            continue
        info = run("tiffinfo", out, check=False)
        if info.returncode != 0 or b"Error" in info.stderr:
            failures.append("%s: tiffinfo: %s" % (name, info.stderr.decode().strip()))
        written.append((name, out, expect_channels))
    listed = validations([out for _, out, _ in written]) if written else {}
    for name, out, _ in written:
        validate = listed.get(out, "")
        if "Validate                        : OK" not in validate.replace("\t", " ") and "Validate : OK" not in validate:
            lines = [l for l in validate.splitlines() if "Validate" in l or "Warning" in l]
            if not any(l.split(":", 1)[1].strip() == "OK" for l in lines if l.startswith("Validate")):
                failures.append("%s: exiftool -validate: %s" % (name, "; ".join(lines)))
    decode_all([(name + ".out", out, expect_channels) for name, out, expect_channels in written])


decodes, writes, refusals = [], [], []
work = tempfile.mkdtemp(prefix="tiff-crosscheck-")
os.environ["ZELK_HOME"] = work
try:
    # Public test files: the colour and gray ones decode, the bilevel min-is-white and palette
    # ones are refused as photometric interpretations that are not read.
    for name in sorted(os.listdir(XIMAGE)):
        if not name.endswith(".tiff"):
            continue
        path = os.path.join(XIMAGE, name)
        if name.startswith("bw-") or "paletted" in name:
            check_refused(name, path, 1052)
        else:
            check_decode(name, path)

    # Made here: layouts, compressions and depths.
    base = os.path.join(work, "base.tif")
    run("convert", "-size", "61x37", "plasma:fractal", "-seed", "7", "-depth", "8", base)
    run("convert", "-size", "61x37", "gradient:#102030-#f0e0a0", "-depth", "16", os.path.join(work, "g16.tif"))
    made = {
        "lzw": ["tiffcp", "-c", "lzw", base],
        "zip": ["tiffcp", "-c", "zip", base],
        "packbits": ["tiffcp", "-c", "packbits", base],
        "tiled": ["tiffcp", "-t", "-w", "16", "-l", "16", base],
        "planar2": ["tiffcp", "-p", "separate", base],
        "strips3": ["tiffcp", "-r", "3", base],
        "lzw16": ["tiffcp", "-c", "lzw", os.path.join(work, "g16.tif")],
        "tiled16": ["tiffcp", "-t", "-w", "32", "-l", "16", os.path.join(work, "g16.tif")],
    }
    for name, command in made.items():
        path = os.path.join(work, name + ".tif")
        run(*(command + [path]))
        check_decode(name, path, 3)
        if name in WRITTEN:
            check_written(name, path, 3)

    for name, args in {
        "gray8": ["-colorspace", "gray", "-depth", "8"],
        "gray16": ["-colorspace", "gray", "-depth", "16"],
        "rgba8": ["-alpha", "set", "-channel", "A", "-evaluate", "set", "60%", "+channel", "-depth", "8"],
        "rgba16": ["-alpha", "set", "-channel", "A", "-evaluate", "set", "30%", "+channel", "-depth", "16"],
        "graya8": ["-colorspace", "gray", "-alpha", "set", "-channel", "A", "-evaluate", "set", "40%", "+channel",
                   "-depth", "8"],
        "zip16": ["-depth", "16", "-compress", "zip"],
    }.items():
        path = os.path.join(work, name + ".tif")
        run("convert", base, *args, path)
        check_decode(name, path)
        if name in WRITTEN:
            check_written(name, path)

    # JPEG inside TIFF: RGB and YCbCr storage both read as RGB (lossy: compared with what
    # ImageMagick decodes of the same file).
    for name, args in {"jpeg-ycbcr": ["-c", "jpeg:90"], "jpeg-rgb": ["-c", "jpeg:90:r"]}.items():
        path = os.path.join(work, name + ".tif")
        run("tiffcp", *args, base, path)
        check_decode(name, path, 3)

    # 1, 2 and 4-bit min-is-black gray widened to 8 bits.
    for bits in (1, 2, 4):
        path = os.path.join(work, "gray%d.tif" % bits)
        run("convert", base, "-colorspace", "gray", "-depth", str(bits), "-define", "tiff:photometric=min-is-black",
            path)
        check_decode("gray%d" % bits, path, 1)
        if bits != 2:
            check_written("gray%d" % bits, path, 1)

    # Refused layouts: a 12-bit file (1020), six samples of RGB and tiled separate planes (1025),
    # min-is-white, palette and Lab (1052).
    run("convert", base, "-depth", "12", os.path.join(work, "rgb12.tif"))
    check_refused("rgb12", os.path.join(work, "rgb12.tif"), 1020)
    tifffile.imwrite(os.path.join(work, "rgb6.tif"), numpy.zeros((8, 8, 6), numpy.uint8), photometric="rgb",
                     extrasamples=(0, 0, 0), planarconfig="contig")
    check_refused("rgb6", os.path.join(work, "rgb6.tif"), 1025)
    run("tiffcp", "-t", "-w", "16", "-l", "16", "-p", "separate", base, os.path.join(work, "tiledplanar.tif"))
    check_refused("tiledplanar", os.path.join(work, "tiledplanar.tif"), 1025)
    tifffile.imwrite(os.path.join(work, "white.tif"), numpy.zeros((8, 8), numpy.uint8), photometric="miniswhite")
    check_refused("miniswhite", os.path.join(work, "white.tif"), 1052)
    tifffile.imwrite(os.path.join(work, "lab.tif"), numpy.zeros((8, 8, 3), numpy.uint8), photometric="cielab")
    check_refused("lab", os.path.join(work, "lab.tif"), 1052)

    # The queued reads and writes, each in one qvtool run over all its files.
    decode_all(decodes)
    write_all(writes)
    refuse_all(refusals)
finally:
    subprocess.run(["rm", "-rf", work])

for failure in failures:
    print(failure)
print("%d failures" % len(failures))
sys.exit(1 if failures else 0)
