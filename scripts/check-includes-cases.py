#!/usr/bin/python3
# Cases of the application's layer check in scripts/check-includes.py, each over a small tree of
# its own: includes down a layer, along "over" and both ways within a listed pair pass; up a layer,
# sideways within one, a folder the table does not place, an allowed edge that is gone, a stale copy
# of the table, a pair across layers or of two folders neither over the other, and more pairs than
# allowed fail.
# Exit 1 on a case that fails.
import importlib.util
import os
import sys
import tempfile

spec = importlib.util.spec_from_file_location('check_includes', os.path.join(os.path.dirname(__file__),
                                                                              'check-includes.py'))
check = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check)

TABLE = """# a test table
layer services | the bottom
Base | | shared helpers
Store | over Base | the store
Side | | beside the store
layer views | the top
PlugIn/Grid | | the grid
"""

# Each folder's sources: name -> the headers it includes.
TREE = {
    'Base/Helpers.h': [],
    'Store/Store.h': ['Helpers.h'],
    'Store/Store.cpp': ['Store.h', 'QVLog.h'],
    'Side/Side.h': [],
    'PlugIn/Grid/Grid.h': ['Store.h', 'Side.h', 'Helpers.h'],
}


def make(top, tree, table=TABLE, with_copy=True):
    for name, headers in tree.items():
        path = os.path.join(top, check.APP_COMMON, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w', encoding='utf-8') as f:
            f.write('// a planted source\n' + ''.join(f'#include "{h}"\n' for h in headers))
    with open(os.path.join(top, check.LAYER_TABLE), 'w', encoding='utf-8') as f:
        f.write(table)
    copy = check.Layers(table).markdown() if with_copy else '| old |'
    with open(os.path.join(top, check.GUIDE_INDEX), 'w', encoding='utf-8') as f:
        f.write(f'# Guide\n{check.TABLE_BEGIN}\n{copy}\n{check.TABLE_END}\n')


def changed(**files):
    tree = dict(TREE)
    tree.update(files)
    return tree


# name, tree, allowed edges, a text each problem must hold (none: no problem), other arguments.
CASES = [
    ('down a layer, along "over", outside the application', TREE, set(), None, {}),
    ('up a layer', changed(**{'Base/Helpers.h': ['Grid.h']}), set(),
     ['Base/Helpers.h (Base, layer services) includes "Grid.h" of PlugIn/Grid (layer views): up a layer'], {}),
    ('sideways within a layer', changed(**{'Side/Side.cpp': ['Store.h']}), set(),
     ['includes "Store.h" of Store (layer services): sideways within its layer'], {}),
    ('against "over"', changed(**{'Base/Helpers.cpp': ['Store.h']}), set(), ['sideways within its layer'], {}),
    ('a folder on no layer', changed(**{'PlugIn/Albums/Albums.h': ['Helpers.h']}), set(),
     ['add PlugIn/Albums to the layer table'], {}),
    ('an allowed edge', changed(**{'Base/Helpers.h': ['Grid.h']}), {'Base -> PlugIn/Grid'}, None, {}),
    ('an allowed edge that is gone', TREE, {'Base -> PlugIn/Grid'},
     ['Base -> PlugIn/Grid no longer reaches up or sideways: remove it'], {}),
    ('a stale copy of the table', TREE, set(), ['run scripts/check-includes.py --write-table'],
     {'with_copy': False}),
    ('"over" a folder of another layer', TREE, set(), ['Store is over PlugIn/Grid, which is not a folder of its layer'],
     {'table': TABLE.replace('Store | over Base |', 'Store | over Base PlugIn/Grid |')}),
    ('a folder twice', TREE, set(), ['Side is on the table twice'],
     {'table': TABLE + 'Side | | again\n'}),
    ('both ways within a listed pair', changed(**{'Base/Helpers.cpp': ['Store.h']}), set(), None,
     {'table': TABLE + 'pair Base Store | one subject\n'}),
    ('a listed pair lets nothing else sideways', changed(**{'Side/Side.cpp': ['Store.h']}), set(),
     ['sideways within its layer'], {'table': TABLE + 'pair Base Store | one subject\n'}),
    ('a pair across layers', TREE, set(), ['the pair Base PlugIn/Grid is not two folders of one layer'],
     {'table': TABLE + 'pair Base PlugIn/Grid | why\n'}),
    ('a pair neither over the other', TREE, set(), ['in the pair Base Side neither folder is over the other'],
     {'table': TABLE + 'pair Base Side | why\n'}),
    ('a pair without its reason', TREE, set(), ['a pair line is "pair FOLDER FOLDER | why'],
     {'table': TABLE + 'pair Base Store\n'}),
    ('more pairs than allowed', TREE, set(), ['6 pairs of folders include each other; at most 5'],
     {'table': TABLE.replace('Store | over Base |', 'Store | over Base F1 F2 F3 F4 F5 |').replace(
         'Base | | shared helpers\n', 'Base | | shared helpers\n' + ''.join(f'F{n} | | filler\n' for n in range(1, 6))) +
      ''.join(f'pair Store {f} | why\n' for f in ('Base', 'F1', 'F2', 'F3', 'F4', 'F5'))}),
]


def main():
    failed = 0
    for name, tree, allowed, expected, extra in CASES:
        with tempfile.TemporaryDirectory() as top:
            make(top, tree, **extra)
            found = check.layer_problems(top, allowed)
        if expected is None:
            ok = not found
        else:
            ok = len(found) == len(expected) and all(e in p for e, p in zip(expected, found))
        if not ok:
            print(f'FAIL {name}: {found!r}, expected {expected!r}')
            failed += 1
    # The check's copy of the table is written back in place.
    with tempfile.TemporaryDirectory() as top:
        make(top, TREE, with_copy=False)
        check.write_table(top, check.read_layers(top))
        if check.layer_problems(top, set()):
            print('FAIL --write-table: the copy it writes is not the one the check wants')
            failed += 1
    print(f'check-includes: {len(CASES) + 1} cases, {failed} failed')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
