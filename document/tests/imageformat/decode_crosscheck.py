#!/usr/bin/python3
"""qvtool decode and convert against the JPEG tools: full decodes equal djpeg's pixels, and
decodes for a preview size djpeg's with the fast transform at 1/2, 1/4 and 1/8, on baseline,
progressive and gray fixtures made here with cjpeg; goexif's f1..f8 files, turned upright
through convert --orientation, match ImageMagick's -auto-orient; a JPEG saved with its metadata
removes the XMP sidecar beside it, one saved without keeps it."""
import math
import os
import subprocess
import sys
import tempfile

import numpy

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "core", "tests",
                                "colour2"))
from crosscheck_common import read_ppm  # noqa: E402

QVTOOL = sys.argv[1]
GOEXIF = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/samples"
failures = []


def run(args, **kw):
    return subprocess.run(args, check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw).stdout


def decode_all(pairs, *extra):
    """The pixels of each (IN, OUT) pair, decoded in one qvtool run (any failure raises)."""
    run([QVTOOL, "decode", *[word for pair in pairs for word in pair], *extra])
    return [read_ppm(out) for _, out in pairs]


def djpeg(path, *extra):
    """djpeg's pixels as RGB (gray replicated into three channels, as the layer holds it)."""
    out = path + ".djpeg.ppm"
    run(["djpeg", "-rgb", "-pnm", *extra, "-outfile", out, path])
    return read_ppm(out)


def psnr(a, b):
    mse = numpy.mean((a.astype(numpy.float64) - b.astype(numpy.float64)) ** 2)
    return math.inf if mse == 0 else 10 * math.log10(255.0 ** 2 / mse)


def expect_equal(what, got, want):
    if got.shape != want.shape:
        failures.append(f"{what}: shape {got.shape}, djpeg {want.shape}")
    elif not numpy.array_equal(got, want):
        diff = numpy.abs(got.astype(int) - want.astype(int))
        failures.append(f"{what}: {numpy.count_nonzero(diff)} samples differ, at most by {diff.max()}")


def make_fixtures(folder):
    """A colour pattern of odd size (so reduced sizes round) and the JPEGs cjpeg makes of it."""
    w, h = 203, 131
    y, x = numpy.mgrid[0:h, 0:w]
    rgb = numpy.stack([(x * 255) // (w - 1), (y * 255) // (h - 1), ((x * y) >> 3) & 255], axis=-1).astype(numpy.uint8)
    ppm = os.path.join(folder, "pattern.ppm")
    with open(ppm, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h) + rgb.tobytes())
    made = {}
    for name, args in [("baseline", []), ("progressive", ["-progressive"]), ("gray", ["-grayscale"])]:
        out = os.path.join(folder, name + ".jpg")
        run(["cjpeg", "-quality", "85", *args, "-outfile", out, ppm])
        made[name] = (out, w, h)
    return made


def check_decodes(folder):
    made = make_fixtures(folder)
    names = list(made)
    # Each kind of decode reads all the fixtures in one qvtool run (its options are the run's).
    full = dict(zip(names, decode_all([(made[name][0], os.path.join(folder, name + ".ppm")) for name in names])))
    wide = dict(zip(names, decode_all([(made[name][0], os.path.join(folder, name + "16.ppm")) for name in names],
                                      "--16")))
    for name, (jpg, w, h) in made.items():
        expect_equal(f"{name} full decode", full[name], djpeg(jpg))
        expect_equal(f"{name} 16-bit decode", wide[name], full[name].astype(numpy.uint16) * 257)
    for n in (2, 4, 8):
        sizes = {(w // n, h // n) for _, w, h in made.values()}
        for size in sorted(sizes):
            group = [name for name in names if (made[name][1] // n, made[name][2] // n) == size]
            got = decode_all([(made[name][0], os.path.join(folder, "%s-%d.ppm" % (name, n))) for name in group],
                             "--size", "%dx%d" % size)
            for name, pixels in zip(group, got):
                # A decode for a preview size takes the fast integer transform.
                want = djpeg(made[name][0], "-dct", "fast", "-scale", f"1/{n}")
                expect_equal(f"{name} decode for {size[0]}x{size[1]}", pixels, want)


def check_orientations(folder):
    for n in range(1, 9):
        src = os.path.join(GOEXIF, f"f{n}-exif.jpg")
        if not os.path.exists(src):
            failures.append(f"{src} is missing (golang-github-rwcarlsen-goexif-dev)")
            continue
        out = os.path.join(folder, f"f{n}.jpg")
        run([QVTOOL, "convert", src, out, "--orientation", str(n), "--quality", "100"])
        got = djpeg(out)
        upright = os.path.join(folder, f"f{n}-auto.ppm")
        run(["convert", src, "-auto-orient", "-depth", "8", "ppm:" + upright])
        want = read_ppm(upright)
        if got.shape != want.shape:
            failures.append(f"f{n}-exif.jpg: {got.shape[1]}x{got.shape[0]}, -auto-orient {want.shape[1]}x{want.shape[0]}")
        elif psnr(got, want) < 40:
            failures.append(f"f{n}-exif.jpg: PSNR {psnr(got, want):.1f} dB against -auto-orient")


def check_sidecar_after_save(folder):
    """A JPEG saved with its metadata takes the place of an XMP sidecar beside it; one saved
    without metadata leaves the sidecar."""
    src = os.path.join(folder, "baseline.jpg")
    for extra, stays in [([], False), (["--no-metadata"], True)]:
        out = os.path.join(folder, "saved.jpg")
        sidecar = os.path.join(folder, "saved.xmp")
        with open(sidecar, "w") as f:
            f.write("<x:xmpmeta xmlns:x='adobe:ns:meta/'/>")
        run([QVTOOL, "convert", src, out, *extra])
        if os.path.exists(sidecar) != stays:
            failures.append(f"convert {' '.join(extra) or 'with metadata'}: the sidecar "
                            + ("was removed" if not os.path.exists(sidecar) else "stayed"))
        os.remove(out)
        if os.path.exists(sidecar):
            os.remove(sidecar)


def main():
    with tempfile.TemporaryDirectory() as folder:
        os.environ["ZELK_HOME"] = folder
        check_decodes(folder)
        check_orientations(folder)
        check_sidecar_after_save(folder)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
