#!/usr/bin/python3
# Reads the #include lines of the core and its users and fails on folder cycles inside
# core/, on a public header that includes a private one, on another deliverable that does, on
# an include that reaches up a floor (FLOORS below; DEVELOPING.md names them), and on an include
# of the application that reaches up a layer or sideways within one (the layer table,
# app/layers.txt; FOLDERS.md's copy of it is written by --write-table).
# usage: check-includes.py [TOP] | --write-table [TOP] | --upward [TOP] | --pairs [TOP]
# (--upward prints the refused edges in ALLOWED_UPWARD's form; --pairs the application's folders
# that include each other both ways, each folder counted on its own, and how many).
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SOURCE_EXTS = ('.h', '.hpp', '.cpp', '.c', '.mm')

# The floors of the code, lowest first: a source may include headers of its own floor and of
# the floors below it, never of one above. Every folder of platform/ stands on one.
FLOORS = {
    # under the core: values and services the core itself uses
    'platform/cf': 0, 'platform/dnssd': 0, 'platform/standin': 0, 'platform/camera': 0,
    'core': 1,
    # over the core: libraries the document framework and the application load or link
    'platform/lumora': 2, 'platform/quendra': 2, 'platform/imageio': 2, 'platform/effects': 2,
    'platform/credentials': 2, 'platform/resize': 2,
    'document': 3,
    # the launcher helper stands on the core alone; the proxies' shared client sources on the core
    # and the document framework
    'helper': 2,
    'conduit/Photoshop/ServerAPI': 3,
    # over the document framework: the application's stand-ins of outside frameworks
    'platform/qtcore': 4, 'platform/widgets': 4, 'platform/ktz': 4, 'platform/toolbox': 4,
    # the application and the tools over everything
    'app': 5, 'tools': 5, 'conduit/Photos': 5,
}


def files_under(root, skip=()):
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = sorted(d for d in dirnames if os.path.join(dirpath, d) not in skip)
        for name in sorted(filenames):
            if name.endswith(SOURCE_EXTS):
                yield os.path.join(dirpath, name)


def includes(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        return INCLUDE.findall(f.read())


def floor_problems(top):
    """Includes that reach up a floor, and folders of platform/ that stand on none."""
    problems = []
    platform = os.path.join(top, 'platform')
    for name in sorted(os.listdir(platform)):
        if os.path.isdir(os.path.join(platform, name)) and f'platform/{name}' not in FLOORS:
            problems.append(f'platform/{name} stands on no floor: add it to FLOORS in scripts/check-includes.py')

    def area_of(path):
        rel = os.path.relpath(path, top).replace(os.sep, '/')
        return next((a for a in sorted(FLOORS, key=len, reverse=True) if rel == a or rel.startswith(a + '/')), None)

    skip = {os.path.join(dirpath, d) for a in FLOORS for dirpath, dirs, _ in os.walk(os.path.join(top, a))
            for d in dirs if d in ('tests', 'fuzz')}
    sources = [p for a in FLOORS if os.path.isdir(os.path.join(top, a)) for p in files_under(os.path.join(top, a), skip)]
    # Header name -> the areas that hold a header of that name (tests and fuzz targets aside).
    owners = {}
    for path in sources:
        if path.endswith(('.h', '.hpp')):
            owners.setdefault(os.path.basename(path), set()).add(area_of(path))
    for path in sources:
        here = area_of(path)
        for name in includes(path):
            if os.path.exists(os.path.join(os.path.dirname(path), name)):
                continue
            there = owners.get(os.path.basename(name))
            # A name several areas hold is judged by the lowest of them.
            if there and min(FLOORS[a] for a in there) > FLOORS[here]:
                above = min(there, key=lambda a: FLOORS[a])
                problems.append(f'{os.path.relpath(path, top)} (floor {FLOORS[here]}, {here}) includes "{name}" '
                                f'of {above} (floor {FLOORS[above]})')
    return problems


# The application's layers: the table, its place in FOLDERS.md, the folders it covers.
GUIDE_INDEX = 'FOLDERS.md'
LAYER_TABLE = 'app/layers.txt'
APP_COMMON = 'app/Source/Common'
TABLE_BEGIN = '<!-- the layer table: app/layers.txt, written by scripts/check-includes.py --write-table -->'
TABLE_END = '<!-- end of the layer table -->'

# The most pairs of folders the table may let include each other ("pair" lines).
MAX_PAIRS = 5

# The includes that reach up a layer or sideways within one and were there before the layers
# were checked, as "FROM -> TO" (folders under app/Source/Common). The list only shrinks: a
# change that removes the last include of an edge removes its line (the check says so), and a
# new edge is refused. --upward prints the edges the tree has.
ALLOWED_UPWARD = {
    'Documents -> PlugIn/Process/Tools',  # up, 1
    'PlugIn/Process/EditDocs -> PlugIn/Process/Tools',  # up, 1
}


class Layers:
    """The layer table: layers in order (name, text, folders), and per folder its layer's index,
    the folders of its own layer it may include (closed over "over") and its text."""

    def __init__(self, text, source=LAYER_TABLE):
        self.layers = []
        self.index = {}
        self.over = {}
        self.what = {}
        self.pairs = {}  # frozenset of the two folders -> why they include each other
        self.problems = []
        for number, line in enumerate(text.splitlines(), 1):
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            cells = [c.strip() for c in line.split('|')]
            if cells[0].startswith('pair '):
                two = cells[0].split()[1:]
                if len(cells) != 2 or len(two) != 2 or two[0] == two[1] or not cells[1]:
                    self.problems.append(f'{source}:{number}: a pair line is "pair FOLDER FOLDER | why they include '
                                         'each other"')
                    continue
                self.pairs[frozenset(two)] = (two, cells[1], number)
                continue
            if cells[0].startswith('layer '):
                if len(cells) != 2:
                    self.problems.append(f'{source}:{number}: a layer line is "layer NAME | what it holds"')
                    continue
                self.layers.append((cells[0][len('layer '):].strip(), cells[1], []))
                continue
            if len(cells) != 3 or not self.layers or (cells[1] and not cells[1].startswith('over ')):
                self.problems.append(f'{source}:{number}: a folder line is "FOLDER | over FOLDER ... | what it holds", '
                                     'under a layer line')
                continue
            folder = cells[0]
            if folder in self.index:
                self.problems.append(f'{source}:{number}: {folder} is on the table twice')
                continue
            self.index[folder] = len(self.layers) - 1
            self.over[folder] = set(cells[1].split()[1:])
            self.what[folder] = cells[2]
            self.layers[-1][2].append(folder)
        for folder, below in sorted(self.over.items()):
            for other in sorted(below):
                if self.index.get(other) != self.index[folder]:
                    self.problems.append(f'{source}: {folder} is over {other}, which is not a folder of its layer')
        # Within a layer "over" is transitive, and never circular.
        changed = True
        while changed:
            changed = False
            for folder, below in self.over.items():
                more = set().union(*(self.over.get(b, set()) for b in below)) - below
                if more:
                    below |= more
                    changed = True
        for folder, below in sorted(self.over.items()):
            if folder in below:
                self.problems.append(f'{source}: {folder} is over itself through the folders it is over')
        # A pair lies within one layer, one folder over the other: it lets the lower include the upper too.
        for (first, second), _, number in self.pairs.values():
            if first not in self.index or second not in self.index or self.index[first] != self.index[second]:
                self.problems.append(f'{source}:{number}: the pair {first} {second} is not two folders of one layer')
            elif first not in self.over[second] and second not in self.over[first]:
                self.problems.append(f'{source}:{number}: in the pair {first} {second} neither folder is over the other')
        if len(self.pairs) > MAX_PAIRS:
            self.problems.append(f'{source}: {len(self.pairs)} pairs of folders include each other; at most {MAX_PAIRS}')

    def kind(self, here, there):
        """None when here may include there, else 'up' or 'sideways'."""
        if self.index[there] < self.index[here] or there in self.over[here]:
            return None
        if frozenset((here, there)) in self.pairs:
            return None
        return 'up' if self.index[there] > self.index[here] else 'sideways'

    def markdown(self):
        lines = ['| layer | folder | over (within its layer) | what it holds |', '|---|---|---|---|']
        for number, (name, text, folders) in enumerate(self.layers, 1):
            lines.append(f'| **{number} {name}** | | | {text} |')
            for folder in folders:
                listed = [f for f in folders if f in self.over[folder]]
                over = ', '.join(f'`{f}`' for f in listed)
                lines.append(f'| | `{folder}` | {over} | {self.what[folder]} |')
        if self.pairs:
            lines += ['', '| folders that include each other | why |', '|---|---|']
            for (first, second), why, _ in sorted(self.pairs.values(), key=lambda p: p[2]):
                lines.append(f'| `{first}` and `{second}` | {why} |')
        return '\n'.join(lines)


def app_edges(top, layers):
    """{(from, to): [(file, include)]} over the application's folders, and the folders with
    sources that the table does not place."""
    common = os.path.join(top, APP_COMMON)
    folder_of = {}
    sources = []
    for path in files_under(common):
        folder = os.path.relpath(os.path.dirname(path), common).replace(os.sep, '/')
        sources.append((folder, path))
        if path.endswith(('.h', '.hpp')):
            folder_of[os.path.basename(path)] = folder
    edges = {}
    for folder, path in sources:
        for name in includes(path):
            there = folder_of.get(os.path.basename(name))
            if there is not None and there != folder:
                edges.setdefault((folder, there), []).append((os.path.relpath(path, top), name))
    unplaced = sorted({folder for folder, _ in sources if folder not in layers.index})
    return edges, unplaced


def read_layers(top):
    path = os.path.join(top, LAYER_TABLE)
    if not os.path.exists(path):
        return None
    with open(path, encoding='utf-8') as f:
        return Layers(f.read())


def bad_edges(edges, layers):
    """{(from, to): 'up' | 'sideways'} for the edges the table refuses."""
    found = {}
    for (here, there) in edges:
        if here in layers.index and there in layers.index:
            kind = layers.kind(here, there)
            if kind:
                found[(here, there)] = kind
    return found


def table_problems(top, layers):
    path = os.path.join(top, GUIDE_INDEX)
    if not os.path.exists(path):
        return []
    with open(path, encoding='utf-8') as f:
        text = f.read()
    begin, end = text.find(TABLE_BEGIN), text.find(TABLE_END)
    if begin < 0 or end < begin:
        return [f'{GUIDE_INDEX} holds no layer table between "{TABLE_BEGIN}" and "{TABLE_END}"']
    if text[begin + len(TABLE_BEGIN):end].strip() != layers.markdown():
        return [f'{GUIDE_INDEX}\'s layer table is not the one app/layers.txt gives: run scripts/check-includes.py '
                '--write-table']
    return []


def write_table(top, layers):
    path = os.path.join(top, GUIDE_INDEX)
    with open(path, encoding='utf-8') as f:
        text = f.read()
    begin, end = text.find(TABLE_BEGIN), text.find(TABLE_END)
    if begin < 0 or end < begin:
        print(f'{GUIDE_INDEX}: put "{TABLE_BEGIN}" and "{TABLE_END}" where the table goes')
        return 1
    text = text[:begin + len(TABLE_BEGIN)] + '\n' + layers.markdown() + '\n' + text[end:]
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)
    return 0


def layer_problems(top, allowed=None):
    """The application's includes against its layer table."""
    allowed = ALLOWED_UPWARD if allowed is None else allowed
    if not os.path.isdir(os.path.join(top, APP_COMMON)):
        return []
    layers = read_layers(top)
    if layers is None:
        return [f'{LAYER_TABLE}: no layer table']
    problems = list(layers.problems)
    edges, unplaced = app_edges(top, layers)
    for folder in unplaced:
        problems.append(f'{APP_COMMON}/{folder} is on no layer: add {folder} to the layer table ({LAYER_TABLE})')
    bad = bad_edges(edges, layers)
    for (here, there), kind in sorted(bad.items()):
        if f'{here} -> {there}' in allowed:
            continue
        path, name = edges[(here, there)][0]
        where = 'up a layer' if kind == 'up' else 'sideways within its layer'
        problems.append(f'{path} ({here}, layer {layers.layers[layers.index[here]][0]}) includes "{name}" of {there} '
                        f'(layer {layers.layers[layers.index[there]][0]}): {where} ({len(edges[(here, there)])} '
                        'include(s) from that folder); reach it through an interface, the signal hub or a callback '
                        f'of {here}, or move the declaration down')
    for edge in sorted(allowed):
        here, _, there = edge.partition(' -> ')
        if (here, there) not in bad:
            problems.append(f'{edge} no longer reaches up or sideways: remove it from ALLOWED_UPWARD in '
                            'scripts/check-includes.py')
    problems += table_problems(top, layers)
    return problems


def main():
    args = sys.argv[1:]
    mode = args.pop(0) if args and args[0] in ('--write-table', '--upward', '--pairs') else None
    top = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), '..'))
    if mode == '--write-table':
        return write_table(top, read_layers(top))
    if mode == '--pairs':
        layers = read_layers(top)
        edges, _ = app_edges(top, layers)
        pairs = sorted((a, b) for (a, b) in edges if a < b and (b, a) in edges)
        listed = [p for p in pairs if layers and frozenset(p) in layers.pairs]
        for a, b in pairs:
            mark = ' (a pair of the table)' if (a, b) in listed else ''
            print(f'{a} <-> {b}: {len(edges[(a, b)])} / {len(edges[(b, a)])}{mark}')
        print(f'{len(pairs)} pair(s) of folders include each other, {len(listed)} of them pairs of the table')
        return 0
    if mode == '--upward':
        layers = read_layers(top)
        edges, _ = app_edges(top, layers)
        for (here, there), kind in sorted(bad_edges(edges, layers).items()):
            print(f"    '{here} -> {there}',  # {kind}, {len(edges[(here, there)])}")
        return 0
    core = os.path.join(top, 'core')
    tests = os.path.join(core, 'tests')
    core_files = list(files_under(core, skip={tests}))
    # Header name -> the folder of core/ that holds it ('.' is the public top).
    owner = {}
    for path in core_files:
        if path.endswith(('.h', '.hpp')):
            rel = os.path.relpath(path, core)
            owner.setdefault(os.path.basename(path), rel.split(os.sep)[0] if os.sep in rel else '.')

    def folder_of(path):
        rel = os.path.relpath(path, core)
        return rel.split(os.sep)[0] if os.sep in rel else '.'

    def resolve(path, name):
        beside = os.path.join(os.path.dirname(path), name)
        if os.path.exists(beside) and os.path.commonpath([beside, core]) == core:
            return folder_of(os.path.normpath(beside))
        return owner.get(os.path.basename(name))

    problems = []
    edges = {}
    for path in core_files:
        here = folder_of(path)
        for name in includes(path):
            there = resolve(path, name)
            if there is None or there == here:
                continue
            if here == '.':
                problems.append(f'public header {os.path.relpath(path, top)} includes private "{name}" ({there}/)')
                continue
            edges.setdefault(here, {}).setdefault(there, []).append((os.path.relpath(path, top), name))

    # Folder cycles: a depth-first search over the folder graph.
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(edges.get(node, {})):
            if state.get(nxt) == 1:
                cycle = stack[stack.index(nxt):] + [nxt]
                lines = [' -> '.join(cycle)]
                for a, b in zip(cycle, cycle[1:]):
                    src, name = edges[a][b][0]
                    lines.append(f'    {a} -> {b}: {src} includes "{name}" ({len(edges[a][b])} in all)')
                problems.append('folder cycle ' + '\n'.join(lines))
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = 2

    for node in sorted(edges):
        if node not in state:
            visit(node)

    # Every other deliverable sees only the public top of core/ (their tests may see more).
    for user in sorted(os.listdir(top)):
        root = os.path.join(top, user)
        if user in ('core', 'build', 'bench') or user.startswith('.') or not os.path.isdir(root):
            continue
        for path in files_under(root):
            if f'{os.sep}tests{os.sep}' in path or f'{os.sep}fuzz{os.sep}' in path:
                continue
            for name in includes(path):
                if os.path.exists(os.path.join(os.path.dirname(path), name)):
                    continue
                there = owner.get(os.path.basename(name))
                if there is not None and there != '.':
                    problems.append(f'{os.path.relpath(path, top)} includes the core\'s private "{name}" ({there}/)')

    problems += floor_problems(top)
    problems += layer_problems(top)

    for p in problems:
        print(p)
    if problems:
        print(f'{len(problems)} include problem(s)')
        return 1
    print('includes: no folder cycles; public headers and other deliverables include only public headers; '
          f'no include reaches up a floor; the application\'s includes keep its layers ({len(ALLOWED_UPWARD)} '
          'older edges allowed)')
    return 0


if __name__ == '__main__':
    sys.exit(main())
