#!/usr/bin/python3
# The sky persona's first visit through hmdoc edit-session --sky, as a person meets it: a
# landscape under a pale sky gets the collection's first sky under "Swapping Sky..." as one step
# ("Add Sky Replacement"), its exported sky is blue while its ground keeps its colour, and the
# saved photo, opened again, has its sky: no second replacement and no step.
# usage: sky_session.py HMDOC
import json, os, subprocess, sys, tempfile

import numpy
from PIL import Image

hmdoc = sys.argv[1]
work = tempfile.mkdtemp()
env = dict(os.environ, ZELK_HOME=os.path.join(work, "home"), QT_QPA_PLATFORM="offscreen")
os.makedirs(env["ZELK_HOME"], mode=0o700)
photo = os.path.join(work, "landscape.png")
w, h = 480, 320
picture = numpy.zeros((h, w, 3), dtype=numpy.uint8)
rng = numpy.random.default_rng(5)
for x in range(w):
    top = int(170 + 20 * numpy.sin(x / 30.0))
    picture[:top, x] = (220, 220, 226)
    picture[top:, x] = numpy.clip(numpy.array([50, 95, 30]) + rng.integers(-25, 25, size=(h - top, 1)), 0, 255)
Image.fromarray(picture).save(photo)


def session(*words):
    done = subprocess.run([hmdoc, "edit-session", photo, *words], env=env, capture_output=True, text=True)
    assert done.returncode == 0, (words, done.returncode, done.stderr)
    out = {}
    for line in done.stdout.splitlines():
        if line.startswith("{"):
            out.update(json.loads(line))
    return out, done.stderr


exported = os.path.join(work, "swapped.png")
out, err = session("--sky", "--print-history", "--export", exported, "--save", "settings")
assert err.count("Swapping Sky...") == 1, err
assert out["history"] == ["Add Sky Replacement"], out
shown = numpy.asarray(Image.open(exported).convert("RGB"), dtype=numpy.int32)
sky = shown[10:40, 180:300].reshape(-1, 3).mean(axis=0)
ground = shown[280:310, 180:300].reshape(-1, 3).mean(axis=0)
assert sky[2] > sky[0] + 60, ("the sky is not blue", sky)
assert abs(ground - picture[280:310, 180:300].reshape(-1, 3).mean(axis=0)).max() < 30, ("the ground changed", ground)

out, err = session("--sky", "--print-history")
assert "Swapping Sky..." not in err, err
assert out["history"] == [], out
print("sky_session: ok")
