#!/usr/bin/python3
# The independent check of the develop renderer: LibRaw's own tool renders the raw as-shot into
# linear 16-bit ProPhoto (dcraw_emu -w -4 -o 4 -T); exposure, saturation and crop are applied to
# that by their formulas here, and the result is compared with `qvstack render --profile linear
# --depth 32` of the same file and settings on every flat, unclipped area, within 1 %.
# It never imports or calls our engine; qvstack is only run as a program.
# Usage: stackoracle.py FILE.dng --qvstack QVSTACK [--settings "KEY=VALUE,..."] [--crop X,Y,W,H]
#                       [--tolerance 0.01]
# Exit 0 when every flat area agrees, 1 otherwise (the worst areas are printed).
import argparse
import logging
import os
import subprocess
import sys
import tempfile

import numpy as np
import tifffile

logging.getLogger('tifffile').setLevel(logging.ERROR)  # LibRaw's files carry a shape note it warns about
LUMA = np.array([0.2880402, 0.7118741, 0.0000857])  # linear ProPhoto's Y
BLOCK = 8

parser = argparse.ArgumentParser()
parser.add_argument('raw')
parser.add_argument('--qvstack', required=True)
parser.add_argument('--settings', default='')
parser.add_argument('--crop')
parser.add_argument('--tolerance', type=float, default=0.01)
args = parser.parse_args()

settings = {}
for item in filter(None, args.settings.split(',')):
    key, value = item.split('=')
    settings[key.strip()] = float(value)
known = {'ToneEnhancerExposure', 'ColorEnhancerSaturation'}
if set(settings) - known:
    sys.exit('the oracle knows only %s' % ', '.join(sorted(known)))

with tempfile.TemporaryDirectory() as tmp:
    peer = os.path.join(tmp, 'peer.tif')
    subprocess.run(['dcraw_emu', '-w', '-4', '-o', '4', '-T', '-Z', peer, args.raw], check=True)
    reference = tifffile.imread(peer).astype(np.float64) / 65535.0
    ours_path = os.path.join(tmp, 'ours.tif')
    command = [args.qvstack, 'render', args.raw, '--profile', 'linear', '--depth', '32', '--out', ours_path]
    for key, value in settings.items():
        command += ['--set', '%s=%s' % (key, value)]
    if args.crop:
        command += ['--crop', args.crop]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    ours = tifffile.imread(ours_path).astype(np.float64)[..., :3]

# The formulas: crop (whole pixels at angle 0), exposure as 2^EV, saturation as a scale of the
# chroma about luminance.
valid = reference < 0.95  # LibRaw's output is clipped at full scale: areas near it say nothing
expected = reference.copy()
if args.crop:
    x, y, w, h = (int(v) for v in args.crop.split(','))
    expected, valid = expected[y:y + h, x:x + w], valid[y:y + h, x:x + w]
expected = expected * 2.0 ** settings.get('ToneEnhancerExposure', 0.0)
s = settings.get('ColorEnhancerSaturation', 0.0)
luma = (expected @ LUMA)[..., None]
clipped_low = (reference if not args.crop else reference[y:y + h, x:x + w]) <= 0.002  # clipped at zero
expected = luma + (1.0 + s) * (expected - luma)
if ours.shape != expected.shape:
    print('sizes differ: ours %s, the formulas %s' % (ours.shape[:2], expected.shape[:2]))
    sys.exit(1)

# Flat areas: blocks whose reference varies by less than half a percent, none of its channels at
# either end of LibRaw's range.
rows, cols = expected.shape[0] // BLOCK, expected.shape[1] // BLOCK
worst, checked, failed = [], 0, 0
for by in range(rows):
    for bx in range(cols):
        sl = (slice(by * BLOCK, (by + 1) * BLOCK), slice(bx * BLOCK, (bx + 1) * BLOCK))
        block = expected[sl].reshape(-1, 3)
        mean = block.mean(axis=0)
        if not valid[sl].all() or clipped_low[sl].any() or (block.std(axis=0) > 0.005 * np.maximum(mean, 1e-3)).any():
            continue
        if mean.min() < 0.002:
            continue
        got = ours[sl].reshape(-1, 3).mean(axis=0)
        error = np.abs(got - mean) / np.maximum(np.abs(mean), 1e-3)
        checked += 1
        if error.max() > args.tolerance:
            failed += 1
            worst.append((error.max(), bx * BLOCK, by * BLOCK, mean, got))
print('flat areas checked: %d, beyond %.1f %%: %d' % (checked, args.tolerance * 100, failed))
for error, x0, y0, want, got in sorted(worst, key=lambda w: -w[0])[:5]:
    print('  at %d,%d: formulas %s, ours %s (%.2f %%)' % (x0, y0, np.round(want, 4), np.round(got, 4), error * 100))
sys.exit(0 if checked > 0 and failed == 0 else 1)
