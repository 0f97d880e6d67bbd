#!/usr/bin/python3
"""A composite save of a large photograph keeps within the image budget: `hmdoc open big.jpg
--save-as psd OUT --cache-mb 32` of a 6000 x 6000 JPEG (a 144 MB RGBA composite) peaks within
the budget and 80 MB (the memory pool's kept blocks, the workers' bands, the process) of the
resident set a save of a 64 x 64 JPEG takes; the whole composite was copied for the thumbnail,
each plane read whole for the file and each band of the full width made on every processor.
The saved file's composite is the photograph's pixels (psd-tools reads it back)."""
import os
import subprocess
import sys
import tempfile

import numpy as np
from psd_tools import PSDImage

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tests", "support"))
import peakmemory  # noqa: E402  (the shared helper, found beside the fixtures)


def peak_kb(args, env):
    status, peak, errors = peakmemory.run_measured(args, env)
    assert status == 0, errors
    return peak


def main():
    hmdoc = sys.argv[1]
    with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as work:
        env = {**os.environ, "ZELK_HOME": home, "QT_QPA_PLATFORM": "offscreen"}
        # Under AddressSanitizer freed blocks wait in its quarantine (256 MB of them), resident:
        # the peak would be the quarantine's, not the save's. The other checks stay on.
        env["ASAN_OPTIONS"] = ":".join(
            filter(None, [os.environ.get("ASAN_OPTIONS"), "quarantine_size_mb=0", "thread_local_quarantine_size_kb=0"]))
        small, large = os.path.join(work, "small.jpg"), os.path.join(work, "large.jpg")
        subprocess.run(["convert", "-size", "64x64", "gradient:red-blue", small], check=True)
        subprocess.run(["convert", "-size", "6000x6000", "gradient:red-blue", "-quality", "85", large], check=True)
        budget_mb = 32
        base = peak_kb([hmdoc, "open", small, "--save-as", "psd", os.path.join(work, "small.psd"), "--cache-mb",
                        str(budget_mb)], env)
        out = os.path.join(work, "large.psd")
        peak = peak_kb([hmdoc, "open", large, "--save-as", "psd", out, "--cache-mb", str(budget_mb)], env)
        assert peak < base + (budget_mb + 80) * 1024, f"the save peaked at {peak} kB, a small one's at {base} kB"
        image = PSDImage.open(out)
        assert image.size == (6000, 6000), image.size
        composite = np.asarray(image.composite().convert("RGB"))
        # A vertical gradient from red to blue, as the JPEG holds it within its error.
        assert abs(int(composite[0, 3000, 0]) - 255) <= 4 and abs(int(composite[5999, 3000, 2]) - 255) <= 4
    print("save memory check passed")


if __name__ == "__main__":
    main()
