#!/usr/bin/python3
# Pictures written by the tools carry their colour space: every PNG and JPEG that `qvstack render`
# (its default profile and sRGB) and `hmdoc edit-session --render` write holds an ICC profile, and
# converted to sRGB through it each shows what the stack tool's sRGB render shows.
# usage: render_profiles_check.py HMDOC QVSTACK SOURCE_DIR
import os, subprocess, sys, tempfile

import numpy

from icc_srgb import as_srgb

hmdoc, qvstack, src = sys.argv[1:4]
work = tempfile.mkdtemp()
env = dict(os.environ, ZELK_HOME=os.path.join(work, "home"), QT_QPA_PLATFORM="offscreen")
os.makedirs(env["ZELK_HOME"], mode=0o700)
raw = os.path.join(work, "chart.dng")
subprocess.run(["/usr/bin/python3", os.path.join(src, "tests/fixtures/dnggen.py"), "cfa", raw, "--size", "600x400",
                "--fill", "chart"], check=True, stdout=subprocess.DEVNULL)


reference = os.path.join(work, "reference.png")
subprocess.run([qvstack, "render", raw, "--profile", "srgb", "--depth", "8", "--out", reference], check=True, env=env,
               stdout=subprocess.DEVNULL)
want = as_srgb(reference)
# (what writes it, file name, the mean and the 99.9th percentile of the differences allowed: JPEG's loss, and
# ProPhoto taken to 8 bits before the conversion)
cases = [
    ("qvstack", "default.png", 1.0, 8),
    ("qvstack", "default.jpg", 3.0, 40),
    ("qvstack-srgb", "srgb.jpg", 3.0, 40),
    ("hmdoc", "session.png", 1.0, 8),
    ("hmdoc", "session.jpg", 3.0, 40),
]
for tool, name, mean_limit, max_limit in cases:
    out = os.path.join(work, name)
    if tool == "hmdoc":
        command = [hmdoc, "edit-session", raw, "--render", out]
    else:
        command = [qvstack, "render", raw, "--out", out] + (["--profile", "srgb"] if tool == "qvstack-srgb" else [])
    subprocess.run(command, check=True, env=env, stdout=subprocess.DEVNULL)
    got = as_srgb(out)
    assert got.shape == want.shape, (name, got.shape)
    difference = numpy.abs(got - want)
    # JPEG's loss stays small on average and at all but the edges of the saturated patches.
    worst = numpy.percentile(difference, 99.9)
    assert difference.mean() <= mean_limit and worst <= max_limit, (name, difference.mean(), worst)
print("ok")
