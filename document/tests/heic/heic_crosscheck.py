#!/usr/bin/python3
"""qvtool decode of HEIC files against heif-convert (the same libheif).

Files made by heif-enc: plain, with a thumbnail, with transparency, with EXIF orientation 6
(heif-enc keeps the pixels as they are), and that file with a container rotation added by
heic_irot.py (heif-convert applies it). Without an orientation asked for, qvtool gives
heif-convert's pixels; asked for 6, the EXIF-only file comes out turned by 6 and the file the
container already turns is not turned again; 16-bit reads are the 8-bit samples times 257; a
header claiming 100000 x 100000 pixels is refused before decoding."""
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
from codec_crosscheck import pixels, refused, run  # noqa: E402

QVTOOL = sys.argv[1]
failures = []


def reference(path, alpha=False):
    """(width, height, channels, samples) of heif-convert's output."""
    png = os.path.join(work, "ref.png")
    out = os.path.join(work, "ref.pam" if alpha else "ref.ppm")
    run("heif-convert", path, png)
    run("convert", png, "-depth", "8", out)
    return size_of(out) + pixels(out)[::2]


def size_of(path):
    result = run("identify", "-format", "%w %h", path)
    width, height = result.stdout.split()
    return int(width), int(height)


def turned_by_6(picture):
    """The picture a quarter turn clockwise."""
    width, height, channels, samples = picture
    out = bytearray(len(samples))
    for y in range(width):  # rows of the turned picture
        for x in range(height):
            source = ((height - 1 - x) * width + y) * channels
            target = (y * height + x) * channels
            out[target:target + channels] = samples[source:source + channels]
    return height, width, channels, bytes(out)


def decode(name, path, *options, suffix=".ppm"):
    out = os.path.join(work, name + suffix)
    result = run(QVTOOL, "decode", path, out, *options, check=False)
    if result.returncode != 0:
        failures.append("%s: qvtool cannot decode: %s" % (name, result.stderr.decode().strip()))
        return None
    channels, maxval, samples = pixels(out)
    width, height = size_of(out)
    return width, height, channels, samples, maxval


def check(name, path, want, *options, suffix=".ppm"):
    got = decode(name, path, *options, suffix=suffix)
    if got is None:
        return
    if got[:4] != want:
        failures.append("%s %s: %dx%d, %d channels, differs from heif-convert%s (%dx%d)" %
                        (name, " ".join(options), got[0], got[1], got[2],
                         " turned" if "6" in options else "", want[0], want[1]))


work = tempfile.mkdtemp(prefix="heic-crosscheck-")
os.environ["ZELK_HOME"] = work
try:
    src = os.path.join(work, "src.png")
    run("convert", "-size", "96x64", "plasma:fractal", "-seed", "5", "-depth", "8", src)
    files = {}
    for name, source, options in (("plain", src, []), ("thumb", src, ["-t", "32"])):
        files[name] = os.path.join(work, name + ".heic")
        run("heif-enc", "-q", "90", *options, source, "-o", files[name])

    # EXIF orientation 6 on the JPEG handed to heif-enc, then a container rotation (a quarter
    # turn clockwise is three anti-clockwise) as a camera writes both.
    jpeg = os.path.join(work, "src.jpg")
    run("convert", src, "-quality", "95", jpeg)
    run("exiftool", "-q", "-overwrite_original", "-Orientation#=6", jpeg)
    files["exif6"] = os.path.join(work, "exif6.heic")
    run("heif-enc", "-q", "90", jpeg, "-o", files["exif6"])
    files["irot"] = os.path.join(work, "irot.heic")
    run("/usr/bin/python3", os.path.join(HERE, "heic_irot.py"), files["exif6"], files["irot"], "3")

    for name in ("plain", "thumb", "exif6", "irot"):
        check(name, files[name], reference(files[name]))
    check("exif6", files["exif6"], turned_by_6(reference(files["exif6"])), "--orientation", "6")
    irot = reference(files["irot"])
    if irot[0] >= irot[1]:
        failures.append("irot: heif-convert did not turn the container's rotation (%dx%d)" % irot[:2])
    check("irot", files["irot"], irot, "--orientation", "6")

    # Transparency: heif-enc keeps the alpha plane; --alpha reads it.
    rgba = os.path.join(work, "rgba.png")
    run("convert", src, "-alpha", "set", "-channel", "A", "-fx", "i/w", "+channel", "-depth", "8", rgba)
    files["alpha"] = os.path.join(work, "alpha.heic")
    run("heif-enc", "-q", "90", rgba, "-o", files["alpha"])
    check("alpha", files["alpha"], reference(files["alpha"], alpha=True), "--alpha", suffix=".pam")

    # 16 bits: each 8-bit sample times 257.
    wide = decode("wide", files["plain"], "--16")
    narrow = reference(files["plain"])
    if wide is not None:
        samples = struct.unpack(">%dH" % (len(wide[3]) // 2), wide[3])
        if wide[4] != 65535 or list(samples) != [v * 257 for v in narrow[3]]:
            failures.append("wide: 16-bit samples are not heif-convert's times 257")

    # A header claiming 100000 x 100000 pixels (every ispe box) is refused with 1002.
    with open(files["plain"], "rb") as f:
        data = bytearray(f.read())
    at = data.find(b"ispe")
    while at >= 0:
        struct.pack_into(">II", data, at + 8, 100000, 100000)
        at = data.find(b"ispe", at + 4)
    huge = os.path.join(work, "huge.heic")
    with open(huge, "wb") as f:
        f.write(data)
    problem = refused(QVTOOL, huge, os.path.join(work, "huge.ppm"), 1002)
    if problem:
        failures.append("huge: %s" % problem)
finally:
    subprocess.run(["rm", "-rf", work])

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
