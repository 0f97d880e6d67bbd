#!/usr/bin/python3
"""qvtool decode and convert of PNG files against ImageMagick and pngcheck.

Fixtures made by ImageMagick (gray, gray with alpha, RGB, RGBA, 8 and 16 bits, palettes with
and without transparency, 1, 2 and 4-bit gray and palettes, interlaced) decode to ImageMagick's
pixels with an alpha plane; files qvtool writes pass pngcheck and decode to the same pixels;
a PNG save keeps the XMP sidecar beside the file, a JPEG save with metadata removes it."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from codec_crosscheck import pixels, run, run_pairs  # noqa: E402

QVTOOL = sys.argv[1]
failures = []


def magick(path, channels, depth):
    """ImageMagick's samples with an alpha plane (opaque when the file has none)."""
    common = ["-endian", "MSB", "-depth", str(depth)]
    if channels == 4:
        return run("convert", path, "-alpha", "on", *common, "rgba:-").stdout
    gray = run("convert", path, *common, "gray:-").stdout
    alpha = run("convert", path, "-alpha", "on", "-alpha", "extract", *common, "gray:-").stdout
    size = depth // 8
    out = bytearray()
    for i in range(0, len(gray), size):
        out += gray[i:i + size] + alpha[i:i + size]
    return bytes(out)


def decode_all(jobs):
    """Decodes each (name, path) to name.pam in one qvtool run and compares with ImageMagick."""
    outs = [os.path.join(work, name + ".pam") for name, _ in jobs]
    results = run_pairs(QVTOOL, "decode", [(path, out) for (_, path), out in zip(jobs, outs)])
    for (name, path), out, result in zip(jobs, outs, results):
        if result.returncode != 0:
            failures.append("%s: qvtool cannot decode: %s" % (name, result.stderr.decode().strip()))
            continue
        channels, maxval, samples = pixels(out)
        if magick(path, channels, 16 if maxval > 255 else 8) != samples:
            failures.append("%s: pixels differ from ImageMagick's (%d channels)" % (name, channels))


def write_all(jobs):
    """Converts each (name, path) to name.out.png in one qvtool run: pngcheck passes, and the
    written file decodes to ImageMagick's pixels and to what the source decoded to."""
    outs = [os.path.join(work, name + ".out.png") for name, _ in jobs]
    results = run_pairs(QVTOOL, "convert", [(path, out) for (_, path), out in zip(jobs, outs)])
    written = []
    for (name, _), out, result in zip(jobs, outs, results):
        if result.returncode != 0:
            failures.append("%s: qvtool cannot write: %s" % (name, result.stderr.decode().strip()))
            continue
        check = run("pngcheck", out, check=False)
        if check.returncode != 0:
            failures.append("%s: pngcheck: %s" % (name, check.stdout.decode().strip()))
        written.append((name, out))
    decode_all([(name + ".out", out) for name, out in written])
    # The written file holds what was read: compare both decodes.
    for name, _ in written:
        if os.path.exists(os.path.join(work, name + ".pam")) and os.path.exists(os.path.join(work, name + ".out.pam")):
            if pixels(os.path.join(work, name + ".pam")) != pixels(os.path.join(work, name + ".out.pam")):
                failures.append("%s: the written file decodes to other pixels" % name)


work = tempfile.mkdtemp(prefix="png-crosscheck-")
os.environ["ZELK_HOME"] = work
try:
    base = os.path.join(work, "base.png")
    run("convert", "-size", "53x29", "plasma:fractal", "-seed", "5", base)
    cases = {
        "rgb8": ["-depth", "8", "PNG24:"],
        "rgb16": ["-depth", "16", "PNG48:"],
        "rgba8": ["-alpha", "set", "-channel", "A", "-fx", "i/w", "+channel", "-depth", "8", "PNG32:"],
        "rgba16": ["-alpha", "set", "-channel", "A", "-fx", "j/h", "+channel", "-depth", "16", "PNG64:"],
        "gray8": ["-colorspace", "gray", "-depth", "8", "PNG8:"],
        "gray16": ["-colorspace", "gray", "-depth", "16", "-define", "png:color-type=0", "PNG:"],
        "graya8": ["-colorspace", "gray", "-alpha", "set", "-channel", "A", "-fx", "i/w", "+channel",
                   "-define", "png:color-type=4", "-depth", "8", "PNG:"],
        "palette": ["-colors", "50", "PNG8:"],
        "palette-trns": ["-colors", "40", "-alpha", "set", "-channel", "A", "-fx", "i<w/2?0:1", "+channel",
                         "PNG8:"],
        "interlaced": ["-interlace", "PNG", "-depth", "8", "PNG24:"],
        "interlaced16": ["-interlace", "PNG", "-depth", "16", "PNG48:"],
        "gray1": ["-colorspace", "gray", "-depth", "1", "-define", "png:color-type=0", "-define", "png:bit-depth=1",
                  "PNG:"],
        "gray2": ["-colorspace", "gray", "-depth", "2", "-define", "png:color-type=0", "-define", "png:bit-depth=2",
                  "PNG:"],
        "gray4": ["-colorspace", "gray", "-depth", "4", "-define", "png:color-type=0", "-define", "png:bit-depth=4",
                  "PNG:"],
        "palette2": ["-colors", "4", "-define", "png:color-type=3", "-define", "png:bit-depth=2", "PNG:"],
        "palette4": ["-colors", "12", "-define", "png:color-type=3", "-define", "png:bit-depth=4", "PNG:"],
    }
    made = []
    for name, args in cases.items():
        path = os.path.join(work, name + ".png")
        run("convert", base, *args[:-1], args[-1] + path)
        made.append((name, path))
    # Each step in one qvtool run over all the files.
    decode_all(made)
    write_all(made)

    # The sidecar: kept after a PNG save (PNG holds no metadata), removed after a JPEG save.
    for extension, stays in (("png", True), ("jpg", False)):
        out = os.path.join(work, "saved-%s.%s" % (extension, extension))
        sidecar = os.path.join(work, "saved-%s.xmp" % extension)
        with open(sidecar, "w") as f:
            f.write("<x:xmpmeta xmlns:x='adobe:ns:meta/'/>")
        run(QVTOOL, "convert", base, out)
        if os.path.exists(sidecar) != stays:
            failures.append("%s save: the sidecar %s" % (extension, "was removed" if stays else "stayed"))
        os.remove(sidecar) if os.path.exists(sidecar) else None
finally:
    subprocess.run(["rm", "-rf", work])

for failure in failures:
    print(failure)
print("%d failures" % len(failures))
sys.exit(1 if failures else 0)
