#!/usr/bin/python3
# Exports of the developed photo through hmdoc edit-session, as a person runs them: a cropped raw
# written as PNG and JPEG matches the stack tool's render of the same settings, a canvas change
# is the history's "Resize Canvas" step with the photo's pixels in the middle and the border
# filled (never black), a second export to the same name keeps the first file and takes a free
# name, quick export into a folder never replaces a file, and a bad format or canvas fails
# without writing.
# usage: export_session.py HMDOC QVSTACK SOURCE_DIR
import json, os, subprocess, sys, tempfile

import numpy
from PIL import Image

hmdoc, qvstack, src = sys.argv[1:4]
work = tempfile.mkdtemp()
env = dict(os.environ, ZELK_HOME=os.path.join(work, "home"), QT_QPA_PLATFORM="offscreen")
os.makedirs(env["ZELK_HOME"], mode=0o700)
raw = os.path.join(work, "c.dng")
subprocess.run(["/usr/bin/python3", os.path.join(src, "tests/fixtures/dnggen.py"), "cfa", raw, "--size", "600x400",
                "--fill", "chart"], check=True, stdout=subprocess.DEVNULL)
settings = ["--set", "ToneEnhancerExposure=0.5", "--crop", "50,40,400,300"]


def session(*words, status=0):
    done = subprocess.run([hmdoc, "edit-session", raw, *words], env=env, capture_output=True, text=True)
    assert done.returncode == status, (words, done.returncode, done.stderr)
    out = {}
    for line in done.stdout.splitlines():
        if line.startswith("{"):
            out.update(json.loads(line))
    return out


def pixels(path):
    return numpy.asarray(Image.open(path).convert("RGB"), dtype=numpy.int32)


# The stack tool's render of the same settings, in sRGB at 8 bits.
reference = os.path.join(work, "reference.png")
subprocess.run([qvstack, "render", raw, *settings, "--profile", "srgb", "--depth", "8", "--out", reference], check=True,
               env=env, stdout=subprocess.DEVNULL)
want = pixels(reference)
assert want.shape == (300, 400, 3), want.shape

for name, limit in (("out.png", 2), ("out.jpg", 12)):
    target = os.path.join(work, name)
    line = session(*settings, "--export", target, "--print-history")
    assert line["history"] == ["Crop"], line
    assert line["exported"] == target, line
    got = pixels(target)
    assert got.shape == want.shape, (name, got.shape)
    difference = numpy.abs(got - want)
    # JPEG's loss stays small on average and nowhere large.
    assert difference.mean() < limit / 4 and numpy.percentile(difference, 99.9) <= limit * 3, (name, difference.mean(),
                                                                                                 difference.max())

# A file already there is kept: the export takes a free name beside it.
first = os.path.join(work, "out.png")
before = open(first, "rb").read()
line = session(*settings, "--export", first)
assert line["exported"] != first and os.path.dirname(line["exported"]) == work, line
assert open(first, "rb").read() == before
assert pixels(line["exported"]).shape == want.shape

# The canvas: 700 x 500 around the 600 x 400 photo, centred.
canvas = os.path.join(work, "canvas.png")
line = session("--canvas", "700x500:center", "--export", canvas, "--print-history")
assert line["history"] == ["Resize Canvas"], line
got = pixels(canvas)
assert got.shape == (500, 700, 3), got.shape
plain = os.path.join(work, "plain.png")
session("--export", plain)
inner = pixels(plain)
assert numpy.abs(got[50:450, 50:650] - inner).max() <= 1, numpy.abs(got[50:450, 50:650] - inner).max()
border = numpy.concatenate([got[:50].reshape(-1, 3), got[450:].reshape(-1, 3), got[:, :50].reshape(-1, 3)])
# Filled from the photo's edges (the chart's grey surround), not left black.
edge = numpy.concatenate([inner[0], inner[-1], inner[:, 0]])
assert abs(border.mean() - edge.mean()) < 12 and border.min() > 20, (border.mean(), edge.mean(), border.min())

# A top-left canvas smaller than the photo is a window into it.
window = os.path.join(work, "window.png")
session("--canvas", "300x200", "--export", window)
assert numpy.abs(pixels(window) - inner[:200, :300]).max() <= 1

# Quick export into a folder: the photo's name, then a free name beside it.
folder = os.path.join(work, "quick")
os.mkdir(folder)
names = [os.path.basename(session(*settings, "--quick-export", folder)["exported"]) for _ in range(2)]
assert names == ["c.jpg", "c 1.jpg"], names
assert pixels(os.path.join(folder, "c.jpg")).shape == want.shape

# Refused asks write nothing.
for words in (["--export", os.path.join(work, "bad.gif"), "--format", "gif"],
              ["--canvas", "0x10", "--export", os.path.join(work, "bad.png")],
              ["--canvas", "700x500:middle", "--export", os.path.join(work, "bad.png")]):
    done = subprocess.run([hmdoc, "edit-session", raw, *words], env=env, capture_output=True, text=True)
    assert done.returncode != 0, words
    assert not any(n.startswith("bad") for n in os.listdir(work)), (words, os.listdir(work))
print("export session ok")
