#!/usr/bin/python3
# Compiles every source of a tree on its own, without unity batches (clang's -fsyntax-only with
# the tree's own flags), and names each that fails: a source that uses what only a neighbour in
# its unity batch includes. The tree is configured with -DZELK_UNITY=OFF and
# -DCMAKE_EXPORT_COMPILE_COMMANDS=ON (and clang); nothing needs to be built first.
# usage: check-standalone.py TREE [JOBS] [PATH FILTER]
import json
import os
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def command_of(entry):
    """The entry's compile command checking syntax only: no object, no dependency file, no ccache."""
    args = shlex.split(entry['command'])
    if os.path.basename(args[0]) == 'ccache':
        args = args[1:]
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a in ('-o', '-MF', '-MT'):
            skip = True
        elif a not in ('-c', '-MD'):
            out.append(a)
    return out + ['-fsyntax-only']


def main():
    if len(sys.argv) < 2:
        print('usage: check-standalone.py TREE [JOBS] [PATH FILTER]')
        return 2
    tree = sys.argv[1]
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else 4
    part = sys.argv[3] if len(sys.argv) > 3 else ''
    build = os.path.abspath(tree)
    with open(os.path.join(tree, 'compile_commands.json')) as f:
        entries = json.load(f)
    seen, todo = set(), []
    for e in entries:
        source = e['file']
        # Generated sources (moc output, precompiled-header stubs) lie in the tree.
        if source in seen or source.startswith(build) or part not in source:
            continue
        seen.add(source)
        todo.append((source, e['directory'], command_of(e)))

    def check(item):
        source, folder, args = item
        run = subprocess.run(args, cwd=folder, capture_output=True, text=True)
        return source, run.returncode, run.stderr

    failing = 0
    with ThreadPoolExecutor(jobs) as pool:
        for source, code, err in pool.map(check, todo):
            if code != 0:
                failing += 1
                print(f'== {source}')
                print('\n'.join(line for line in err.splitlines() if 'error' in line)[:4000])
    print(f'{len(todo)} sources compiled alone, {failing} failing')
    return 1 if failing else 0


if __name__ == '__main__':
    sys.exit(main())
