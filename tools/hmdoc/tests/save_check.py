#!/usr/bin/python3
"""A document built by `hmdoc new` (from the top: a half-opaque layer with a ramp layer mask, a
plain layer, a hidden layer with a disc bug mask), saved as a PSD through `hmdoc open --save-as
psd`, read back with psd-tools: three layers with their opacities and visibility, the hidden
layer's mask the disc (it has no layer mask of its own), the ramp kept, the stored composite the
normal blend of the visible layers; a flattened JPEG of it matches that composite within the
JPEG's error; a save over itself keeps the layers in their order and the composite, and leaves
no other file."""
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image
from psd_tools import PSDImage


def run(hmdoc, *args):
    subprocess.run([hmdoc, *args], check=True, stdout=subprocess.DEVNULL)


def main():
    hmdoc = sys.argv[1]
    with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as work:
        os.environ["ZELK_HOME"] = home
        doc, psd, jpg = (os.path.join(work, name) for name in ("a.qvphoto", "a.psd", "a.jpg"))
        # The first --layer is the top of the stack: the half-opaque ground over the opaque sky.
        run(hmdoc, "new", "--size", "160x120", "--depth", "8", "--layer", "Ground:128:1:mask=ramp", "--layer",
            "Sky:255:1", "--layer", "Hidden:255:0:bugmask=disc", doc)
        run(hmdoc, "open", doc, "--save-as", "psd", psd)
        image = PSDImage.open(psd)
        layers = {layer.name: layer for layer in image}
        assert sorted(layers) == ["Ground", "Hidden", "Sky"], sorted(layers)
        assert layers["Ground"].opacity == 128 and layers["Sky"].opacity == 255
        assert not layers["Hidden"].visible and layers["Ground"].visible
        disc = np.asarray(layers["Hidden"].mask.topil()).astype(int)
        assert disc[60, 80] == 255 and disc[0, 0] == 0, (disc[60, 80], disc[0, 0])
        ramp = np.asarray(layers["Ground"].mask.topil()).astype(int)
        assert ramp[60, 0] == 0 and ramp[60, 159] == 255, (ramp[60, 0], ramp[60, 159])
        sky = np.asarray(layers["Sky"].topil().convert("RGB")).astype(float)
        ground = np.asarray(layers["Ground"].topil().convert("RGB")).astype(float)
        weight = (ramp / 255.0 * 128 / 255.0)[..., None]
        want = ground * weight + sky * (1 - weight)
        stored = np.asarray(image.composite().convert("RGB")).astype(float)
        assert np.abs(stored - want).max() <= 1.0, np.abs(stored - want).max()
        run(hmdoc, "open", psd, "--save-as", "jpeg", "--flatten", jpg)
        flat = np.asarray(Image.open(jpg).convert("RGB")).astype(float)
        assert flat.shape == (120, 160, 3)
        assert np.abs(flat - stored).mean() < 2.0, np.abs(flat - stored).mean()
        run(hmdoc, "open", psd, "--save-as", "psd", psd)
        again = PSDImage.open(psd)
        assert sorted(layer.name for layer in again) == ["Ground", "Hidden", "Sky"]
        # Read back from the file (its layers bottom first), the stack keeps its order.
        assert [layer.name for layer in again] == ["Hidden", "Sky", "Ground"], [layer.name for layer in again]
        restored = np.asarray(again.composite().convert("RGB")).astype(float)
        assert np.abs(restored - want).max() <= 1.0, np.abs(restored - want).max()
        assert sorted(os.listdir(work)) == ["a.jpg", "a.psd", "a.qvphoto"], os.listdir(work)
    print("save check passed")


if __name__ == "__main__":
    main()
