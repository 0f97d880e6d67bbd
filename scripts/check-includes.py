#!/usr/bin/python3
# Reads the #include lines of the core and its users and fails on folder cycles inside
# core/, on a public header that includes a private one, on another deliverable that does, and
# on an include that reaches up a floor (FLOORS below; DEVELOPING.md names them).
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SOURCE_EXTS = ('.h', '.hpp', '.cpp', '.c', '.mm')

# The floors of the code, lowest first: a source may include headers of its own floor and of
# the floors below it, never of one above. Every folder of platform/ stands on one.
FLOORS = {
    # under the core: values and services the core itself uses
    'platform/cf': 0, 'platform/dnssd': 0, 'platform/standin': 0,
    'core': 1,
    # over the core: libraries the document framework and the application load or link
    'platform/lumora': 2, 'platform/quendra': 2, 'platform/imageio': 2, 'platform/effects': 2,
    'platform/credentials': 2,
    'document': 3,
    # over the document framework: the application's stand-ins of outside frameworks
    'platform/qtcore': 4, 'platform/widgets': 4, 'platform/ktz': 4, 'platform/toolbox': 4,
    # the application and the tools over everything
    'app': 5, 'tools': 5,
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


def main():
    top = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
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

    for p in problems:
        print(p)
    if problems:
        print(f'{len(problems)} include problem(s)')
        return 1
    print('includes: no folder cycles; public headers and other deliverables include only public headers; '
          'no include reaches up a floor')
    return 0


if __name__ == '__main__':
    sys.exit(main())
