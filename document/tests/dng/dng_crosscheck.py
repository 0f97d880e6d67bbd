#!/usr/bin/python3
# DNG files written by qvtool against tools no one here wrote: exiftool validates them, LibRaw's
# own tool decodes a rendered sRGB ramp close to the source, the raw engine declines them and the
# DNG reader reads them, an XMP sidecar merged in place shows in exiftool with nothing else lost,
# and a camera-linear DNG saved again keeps its colour tags and renders in LibRaw as before.
import json
import os
import shutil
import subprocess
import sys
import tempfile

import numpy
import tifffile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'common'))
from exiftool_session import ExifTool  # noqa: E402

qvtool, dnggen = sys.argv[1], sys.argv[2]
work = tempfile.mkdtemp()
failures = []
# The reads below go to one exiftool process; each reads its file afresh.
session = ExifTool()


def run(*args, **kw):
    return subprocess.run(list(args), capture_output=True, text=True, **kw)


def exiftool_json(*args):
    return json.loads(session(['-j', '-G1', *args]))[0]


try:
    env = dict(os.environ, ZELK_HOME=os.path.join(work, 'home'))
    source = os.path.join(work, 'ramp.png')
    run('convert', '-size', '256x128', 'xc:', '-sparse-color', 'bilinear',
        '0,0 red 255,0 yellow 0,127 blue 255,127 white', '-depth', '8', source)
    dng = os.path.join(work, 'ramp.dng')
    out = run(qvtool, 'convert', source, dng, env=env)
    assert out.returncode == 0, out.stderr

    # exiftool finds nothing wrong.
    check = exiftool_json('-validate', '-warning', '-a', dng)
    if check.get('ExifTool:Validate') != 'OK' or any(k.endswith('Warning') for k in check):
        failures.append('exiftool -validate: %s' % {k: v for k, v in check.items() if 'Valid' in k or 'Warn' in k})

    # LibRaw's tool decodes the rendered ramp close to the source.
    copy = os.path.join(work, 'tool.dng')
    shutil.copy(dng, copy)
    out = run('dcraw_emu', '-T', '-o', '1', '-g', '2.4', '12.92', '-W', '-r', '1', '1', '1', '1', copy)
    assert out.returncode == 0, out.stderr
    out = run('compare', '-metric', 'PSNR', source, copy + '.tiff', 'null:')
    psnr = float(out.stderr.split()[0])
    if psnr < 25:
        failures.append('dcraw_emu decode: PSNR %.2f dB below 25' % psnr)

    # The raw engine declines the file (no camera of its list made it): the DNG reader reads it.
    engine = os.path.join(work, 'engine')
    os.makedirs(engine)
    for name, text in [('cameras.txt', 'Zelktest\tCFA One\n'), ('camerasizes.txt', 'Zelktest\tCFA One\t64\t48\t1.5\n'),
                       ('isoranges.txt', '#\n')]:
        with open(os.path.join(engine, name), 'w') as f:
            f.write(text)
    out = run(qvtool, 'raw', '--json', '--engine', engine, dng, env=env)
    assert out.returncode == 0, out.stderr
    read = json.loads(out.stdout)
    if (read['implementation'], read['width'], read['height'], read['layers']) != (4, 256, 128, 1):
        failures.append('read back: %s' % read)

    # A sidecar merged in place: its fields show, the image and the file's mode stay.
    sidecar = os.path.join(work, 'ramp.xmp')
    out = run('exiftool', '-o', sidecar, '-XMP-dc:Title=Harbour at dawn', '-XMP-dc:Creator=Ada Example',
              '-XMP-dc:Subject=boats', '-XMP-dc:Subject=sea', '-XMP-xmp:Rating=4')
    assert out.returncode == 0, out.stderr
    os.chmod(dng, 0o640)
    before = exiftool_json('-SubIFD:all', '-IFD0:ColorMatrix1', dng)
    out = run(qvtool, 'dng-merge', dng, sidecar, env=env)
    if out.returncode != 0:
        failures.append('dng-merge: %s' % out.stderr)
    merged = exiftool_json('-XMP:all', dng)
    expected = {'XMP-dc:Title': 'Harbour at dawn', 'XMP-dc:Creator': 'Ada Example', 'XMP-dc:Subject': ['boats', 'sea'],
                'XMP-xmp:Rating': 4}
    for key, value in expected.items():
        if merged.get(key) != value:
            failures.append('after dng-merge %s is %r, expected %r' % (key, merged.get(key), value))
    after = exiftool_json('-SubIFD:all', '-IFD0:ColorMatrix1', dng)
    for key in ('SourceFile', 'System:FileModifyDate', 'System:FileAccessDate', 'System:FileInodeChangeDate',
                'System:FileSize'):
        before.pop(key, None)
        after.pop(key, None)
    if before != after:
        failures.append('dng-merge changed the image directories')
    if os.stat(dng).st_mode & 0o777 != 0o640:
        failures.append('dng-merge changed the mode to %o' % (os.stat(dng).st_mode & 0o777))
    check = exiftool_json('-validate', '-warning', '-a', dng)
    if check.get('ExifTool:Validate') != 'OK':
        failures.append('exiftool -validate after dng-merge: %s' % check.get('ExifTool:Validate'))
    # A file without a packet gets one: its first directory is copied with the new entry.
    bare = os.path.join(work, 'bare.dng')
    run('/usr/bin/python3', dnggen, 'linear', bare)
    out = run(qvtool, 'dng-merge', bare, sidecar, env=env)
    merged = exiftool_json('-XMP-dc:Title', '-IFD0:Make', '-SubIFD:PhotometricInterpretation', bare)
    if (merged.get('XMP-dc:Title'), merged.get('IFD0:Make'), merged.get('SubIFD:PhotometricInterpretation')) != (
            'Harbour at dawn', 'Zelktest', 'Linear Raw') or out.returncode != 0:
        failures.append('dng-merge into a file without XMP: %s %s' % (merged, out.stderr))

    # A camera-linear DNG with two illuminants saved again: the colour tags stay, exiftool finds
    # nothing wrong, and LibRaw renders the save as it renders the source. The engine does not
    # list its camera, so the DNG reader keeps the camera-linear layer.
    camera = os.path.join(work, 'camera.dng')
    out = run('/usr/bin/python3', dnggen, 'linear', camera, '--size', '96x64', '--model', 'Linear One',
              '--colour-matrix', '0.9,-0.2,-0.1,-0.4,1.3,0.1,-0.05,0.2,0.7', '--neutral', '0.45,1,0.7',
              '--illuminant', '17', '--illuminant2', '21',
              '--colour-matrix2', '0.8,-0.15,-0.1,-0.35,1.2,0.12,-0.04,0.18,0.75',
              '--forward-matrix1', '0.7,0.2,0.07,0.3,0.65,0.05,0.01,0.09,0.72',
              '--forward-matrix2', '0.68,0.22,0.06,0.28,0.66,0.06,0.02,0.1,0.71', '--black', '512', '--white', '60000')
    assert out.returncode == 0, out.stderr
    saves = [os.path.join(work, 'camera-saved.dng')]
    renders = []
    colour_tags = ['-IFD0:CalibrationIlluminant1', '-IFD0:CalibrationIlluminant2', '-IFD0:ColorMatrix1',
                   '-IFD0:ColorMatrix2', '-IFD0:ForwardMatrix1', '-IFD0:ForwardMatrix2', '-IFD0:AsShotNeutral']
    tags = exiftool_json('-n', *colour_tags, camera)
    for source, saved in zip([camera] + saves, saves):
        out = run(qvtool, 'convert', '--engine', engine, source, saved, env=env)
        if out.returncode != 0:
            failures.append('camera-linear save: %s' % out.stderr)
            continue
        check = exiftool_json('-validate', '-warning', '-a', saved)
        if check.get('ExifTool:Validate') != 'OK':
            failures.append('exiftool -validate of a saved camera-linear DNG: %s' % check.get('ExifTool:Validate'))
        kept = exiftool_json('-n', *colour_tags, saved)
        for key, value in tags.items():
            if key == 'SourceFile':
                continue
            a = [float(v) for v in str(value).split()]
            b = [float(v) for v in str(kept.get(key, '')).split()]
            if len(a) != len(b) or any(abs(x - y) > 1e-3 for x, y in zip(a, b)):
                failures.append('%s of the saved camera-linear DNG is %r, expected %r' % (key, kept.get(key), value))
    for path in [camera] + saves:
        copy = path[:-len('.dng')] + '-libraw.dng'
        shutil.copy(path, copy)
        out = run('dcraw_emu', '-T', '-w', '-o', '1', copy)
        assert out.returncode == 0, out.stderr
        renders.append(tifffile.imread(copy + '.tiff').astype(int))
    for path, render in zip(saves, renders[1:]):
        worst = int(numpy.abs(render - renders[0]).max()) if render.shape == renders[0].shape else -1
        if not 0 <= worst <= 1:
            failures.append('LibRaw renders %s %d steps away from the source' % (os.path.basename(path), worst))

    leftovers = [n for n in os.listdir(work) if '.dng.' in n and not n.endswith('.tiff')]
    if leftovers:
        failures.append('temporary files left: %s' % leftovers)
finally:
    session.close()
    shutil.rmtree(work)

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
