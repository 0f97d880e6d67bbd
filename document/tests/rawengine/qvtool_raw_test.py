#!/usr/bin/python3
# qvtool raw: each read's JSON against what the synthetic fixtures hold (64 x 48 mosaics of the
# test camera, one turned by orientation 6), with the test camera listed for the raw engine.
import json
import os
import shutil
import subprocess
import sys
import tempfile

qvtool, fixtures = sys.argv[1], sys.argv[2]
work = tempfile.mkdtemp()
try:
    env = dict(os.environ, ZELK_HOME=os.path.join(work, 'home'))
    engine = os.path.join(work, 'engine')
    os.makedirs(engine)
    for name, text in [('cameras.txt', 'Zelktest\tCFA One\n'), ('camerasizes.txt', 'Zelktest\tCFA One\t64\t48\t1.5\n'),
                       ('isoranges.txt', '#\n')]:
        with open(os.path.join(engine, name), 'w') as f:
            f.write(text)
    shutil.copy(os.path.join(fixtures, 'cfa_o1.dng'), os.path.join(work, 'copy.raw'))
    shutil.copy(os.path.join(fixtures, 'cfa_other.dng'), os.path.join(work, 'other.nef'))

    def raw(path, *options):
        out = subprocess.run([qvtool, 'raw', '--json', '--engine', engine, *options, path], env=env,
                             capture_output=True, text=True)
        assert out.returncode == 0, (path, options, out.stderr)
        return json.loads(out.stdout)

    cases = [
        # file, options, expected fields
        (os.path.join(fixtures, 'cfa_o6.dng'), [], dict(implementation=3, width=64, height=48, layers=1,
                                                       profile='pp22', rawData=False)),
        (os.path.join(fixtures, 'cfa_o6.dng'), ['--gpu'], dict(implementation=3, width=48, height=64, layers=0,
                                                              rawData=True, fullFrame=[64, 48],
                                                              scaleFactor35mm=1.5)),
        (os.path.join(work, 'copy.raw'), ['--impl', '1'], dict(implementation=1, width=64, height=48, layers=1,
                                                              profile='srgb')),
        (os.path.join(work, 'other.nef'), [], dict(implementation=1, width=64, height=48)),
        (os.path.join(work, 'copy.raw'), ['--proxy', '16x16'], dict(implementation=3, proxy=[16, 12],
                                                                   rawData=True, profile='pp22')),
    ]
    for path, options, expected in cases:
        got = raw(path, *options)
        for key, value in expected.items():
            assert got[key] == value, (os.path.basename(path), options, key, got[key], value)
    bad = subprocess.run([qvtool, 'raw', '--json', '--engine', engine, '--proxy', '0x9', path], env=env,
                         capture_output=True, text=True)
    assert bad.returncode != 0 and 'WIDTHxHEIGHT' in bad.stderr, bad.stderr
    print('qvtool raw: %d reads as expected' % len(cases))
finally:
    shutil.rmtree(work)
