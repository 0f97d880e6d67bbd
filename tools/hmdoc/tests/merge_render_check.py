#!/usr/bin/python3
# A merge keeps the look of what it merges: a raw chart brightened by 1 EV, whose pink and magenta
# patches are clipped in red on an sRGB screen, duplicated and merged with "Merge Visible" gives
# the picture the two Normal 100 % layers gave, not those patches made grey: the same sRGB
# levels; at 16 bits in ProPhoto within a level in the upper tones and within the step of the
# develop's 16-bit linear stage (about 2.5 levels at a quarter of full scale) down to the deep
# shadows, where that step is larger.
# usage: merge_render_check.py HMDOC SOURCE_DIR
import os, subprocess, sys, tempfile

import numpy
from PIL import Image

from icc_srgb import as_srgb

hmdoc, src = sys.argv[1:3]
work = tempfile.mkdtemp()
env = dict(os.environ, ZELK_HOME=os.path.join(work, "home"), QT_QPA_PLATFORM="offscreen")
os.makedirs(env["ZELK_HOME"], mode=0o700)
raw = os.path.join(work, "chart.dng")
subprocess.run(["/usr/bin/python3", os.path.join(src, "tests/fixtures/dnggen.py"), "cfa", raw, "--size", "600x400",
                "--fill", "chart"], check=True, stdout=subprocess.DEVNULL)


def rendered(name, *steps):
    out = os.path.join(work, name)
    done = subprocess.run([hmdoc, "edit-session", raw, "--set", "ToneEnhancerExposure=1", "--duplicate-layer", *steps,
                           "--render-after", out], env=env, capture_output=True, text=True)
    assert done.returncode == 0, (steps, done.stderr)
    return out


def samples16(path):
    picture = Image.open(path)
    raw16 = subprocess.run(["convert", path, "-alpha", "off", "-depth", "16", "-endian", "MSB", "rgb:-"],
                           check=True, capture_output=True).stdout
    return numpy.frombuffer(raw16, dtype=">u2").reshape(picture.height, picture.width, 3).astype(numpy.int64)


layers = rendered("layers.png")
merged = rendered("merged.png", "--merge", "visible")
before, after = as_srgb(layers), as_srgb(merged)
# The chart shows clipped saturated patches at all: red at 255 with green well below it.
clipped = (before[..., 0] == 255) & (before[..., 1] < 150)
assert clipped.sum() > 5000, clipped.sum()
difference = numpy.abs(before - after).max(axis=2)
assert difference.max() <= 1, (difference.max(), (difference > 1).sum())
deep = samples16(layers)
again = samples16(merged)
off = numpy.abs(deep - again)
upper = off[deep >= 24576]
lower = off[(deep >= 4096) & (deep < 24576)]
assert upper.max() <= 1, (upper.max(), (upper > 1).sum())
assert lower.max() <= 3, (lower.max(), (lower > 3).sum())
print("ok: %d clipped pixels kept; 16-bit difference %d in the upper tones, %d below" %
      (clipped.sum(), upper.max(), lower.max()))
