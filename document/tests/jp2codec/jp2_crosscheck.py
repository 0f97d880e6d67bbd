#!/usr/bin/python3
"""qvtool decode and convert of JPEG 2000 files against opj_decompress and opj_compress.

JP2 files made by opj_compress (gray, RGB, RGBA, 8 and 16 bits, lossless and lossy, tiled,
several resolutions) decode to opj_decompress's pixels; files qvtool writes decode with
opj_decompress to the source's pixels (lossless at the default quality); bare codestreams and
sub-sampled components are refused."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from codec_crosscheck import pixels, refused, run  # noqa: E402

QVTOOL = sys.argv[1]
failures = []


def reference(path, channels):
    out = os.path.join(work, "ref.pnm")  # PGM, PPM, or PAM when there is an alpha component
    run("opj_decompress", "-i", path, "-o", out)
    return pixels(out)


def check_decode(name, path, channels):
    out = os.path.join(work, name + ".pam")
    result = run(QVTOOL, "decode", path, out, check=False)
    if result.returncode != 0:
        failures.append("%s: qvtool cannot decode: %s" % (name, result.stderr.decode().strip()))
        return None
    got = pixels(out)
    want = reference(path, channels)
    if got[0] != want[0] or got[2] != want[2]:
        failures.append("%s: pixels differ from opj_decompress (%d/%d channels)" % (name, got[0], want[0]))
    return got


def check_refused(name, path, code):
    problem = refused(QVTOOL, path, os.path.join(work, name + ".pam"), code)
    if problem:
        failures.append("%s: %s" % (name, problem))


work = tempfile.mkdtemp(prefix="jp2-crosscheck-")
os.environ["ZELK_HOME"] = work
try:
    sources = {}
    run("convert", "-size", "96x70", "plasma:fractal", "-seed", "9", "-depth", "8", os.path.join(work, "rgb8.ppm"))
    run("convert", os.path.join(work, "rgb8.ppm"), "-depth", "16", os.path.join(work, "rgb16.ppm"))
    run("convert", os.path.join(work, "rgb8.ppm"), "-colorspace", "gray", os.path.join(work, "gray8.pgm"))
    run("convert", os.path.join(work, "rgb8.ppm"), "-alpha", "set", "-channel", "A", "-fx", "i/w", "+channel",
        "-depth", "8", os.path.join(work, "rgba8.pam"))
    for name, source, channels, options in (
            ("rgb8", "rgb8.ppm", 3, []),
            ("rgb8-lossy", "rgb8.ppm", 3, ["-r", "20"]),
            ("rgb8-tiled", "rgb8.ppm", 3, ["-t", "32,32", "-n", "3"]),
            ("rgb16", "rgb16.ppm", 3, []),
            ("gray8", "gray8.pgm", 1, []),
            ("rgba8", "rgba8.pam", 4, [])):
        path = os.path.join(work, name + ".jp2")
        run("opj_compress", "-i", os.path.join(work, source), "-o", path, *options)
        got = check_decode(name, path, channels)
        # Written back at the default quality: lossless, so opj_decompress gives the same pixels.
        out = os.path.join(work, name + ".out.jp2")
        result = run(QVTOOL, "convert", path, out, check=False)
        if result.returncode != 0:
            failures.append("%s: qvtool cannot write: %s" % (name, result.stderr.decode().strip()))
        elif got is not None:
            again = reference(out, channels)
            if again[2] != got[2]:
                failures.append("%s: the written file decodes to other pixels" % name)

    # Refused: a bare codestream to the file reader, sub-sampled components.
    bare = os.path.join(work, "bare.j2k")
    run("opj_compress", "-i", os.path.join(work, "rgb8.ppm"), "-o", bare)
    check_refused("bare", bare, 1006)
    sub = os.path.join(work, "sub.jp2")
    run("opj_compress", "-i", os.path.join(work, "rgb8.ppm"), "-o", sub, "-s", "2,2")
    check_refused("subsampled", sub, 1006)
finally:
    subprocess.run(["rm", "-rf", work])

for failure in failures:
    print(failure)
print("%d failures" % len(failures))
sys.exit(1 if failures else 0)
