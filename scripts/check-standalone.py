#!/usr/bin/python3
# Compiles sources and headers of a tree each on its own, without unity batches (clang's -fsyntax-only
# with the tree's own flags), and names each that fails: a file that uses what only a neighbour in its
# unity batch, or an include before it, brings in. A header is compiled as the one include of an empty
# source, with the flags of a source beside it (else of the nearest folder above). The tree is
# configured with -DZELK_UNITY=OFF and -DCMAKE_EXPORT_COMPILE_COMMANDS=ON (and clang); nothing needs to
# be built first (the Qt Designer forms' headers are made here with uic, and the moc output a source
# includes with moc, when the tree has none).
# usage: check-standalone.py TREE [JOBS] [PATH FILTER]
#        check-standalone.py TREE [JOBS] --changed [BASE]
#   --changed: only the sources and headers that differ from BASE (git; the working tree's changes
#   included). BASE defaults to ZELK_CHANGE_BASE, else the merge base with main (origin/main) when
#   HEAD is not on it, else the last 20 commits.
import glob
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

SOURCES = ('.cpp', '.cc', '.cxx', '.c')
HEADERS = ('.h', '.hpp', '.hh')
TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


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


def git(*args):
    return subprocess.run(['git', '-C', TOP, *args], capture_output=True, text=True)


def default_base():
    base = os.environ.get('ZELK_CHANGE_BASE')
    if base:
        return base
    head = git('rev-parse', 'HEAD').stdout.strip()
    for branch in ('main', 'origin/main'):
        found = git('merge-base', 'HEAD', branch)
        if found.returncode == 0 and found.stdout.strip() != head:
            return found.stdout.strip()
    count = git('rev-list', '--count', 'HEAD').stdout.strip()
    depth = min(20, int(count) - 1) if count.isdigit() else 0
    return 'HEAD~%d' % depth if depth > 0 else 'HEAD'


def changed_files(base):
    """The tree's files that differ from base, committed or not, that still exist."""
    listed = git('diff', '--name-only', '--diff-filter=d', base)
    if listed.returncode != 0:
        sys.exit('check-standalone: git cannot compare with %s: %s' % (base, listed.stderr.strip()))
    names = set(listed.stdout.split('\n'))
    names |= set(git('ls-files', '--others', '--exclude-standard').stdout.split('\n'))
    return {os.path.join(TOP, n) for n in names if n and os.path.isfile(os.path.join(TOP, n))}


def form_headers(folder):
    """Makes ui_<name>.h of every Qt Designer form of the source tree in folder; its path, or None
    without uic."""
    uic = '/usr/lib/qt6/libexec/uic'
    if not os.access(uic, os.X_OK):
        return None
    forms = git('ls-files', '*.ui').stdout.split()
    for form in forms:
        name = 'ui_' + os.path.splitext(os.path.basename(form))[0] + '.h'
        subprocess.run([uic, os.path.join(TOP, form), '-o', os.path.join(folder, name)], check=True)
    return folder


def moc_outputs(folder, sources):
    """Makes Name.moc in folder for every source of sources that includes its own moc output (a class
    with Q_OBJECT declared in the source), which the build's automoc would have made."""
    moc = '/usr/lib/qt6/libexec/moc'
    if not os.access(moc, os.X_OK):
        return
    line = re.compile(r'^\s*#\s*include\s*"([^"/]+\.moc)"', re.M)
    for source in sources:
        try:
            with open(source, errors='replace') as f:
                names = line.findall(f.read())
        except OSError:
            continue
        for name in names:
            subprocess.run([moc, source, '-o', os.path.join(folder, name)], check=True, capture_output=True)


def includer_of(header, entries):
    """A compile entry whose source includes header by its name, or None."""
    line = re.compile(r'^\s*#\s*include\s*"(?:[^"]*/)?%s"' % re.escape(os.path.basename(header)), re.M)
    for e in entries:
        try:
            with open(e['file'], errors='replace') as f:
                if line.search(f.read()):
                    return e
        except OSError:
            pass
    return None


def header_command(header, by_folder, entries):
    """The command compiling header alone: a source beside it (else one that includes it, else one below
    its folder or in the nearest folder above, within its top folder; for a test helper, one that
    includes it first) lends its flags, and an empty
    source that includes the header stands in for it. None for a header no source of the tree's is
    near (another platform's, a part of the tree not configured)."""
    folder = os.path.dirname(header)
    # A test helper is compiled as the tests that use it are (their definitions and include
    # folders), not as the odd support source that lies beside it.
    if os.sep + 'tests' + os.sep in header:
        entry = includer_of(header, entries) or by_folder.get(folder)
    else:
        entry = by_folder.get(folder) or includer_of(header, entries)
    while entry is None and len(folder) > len(TOP):
        entry = by_folder.get(folder) or next(
            (by_folder[f] for f in sorted(by_folder) if f.startswith(folder + os.sep)), None)
        folder = os.path.dirname(folder)
    if entry is None:
        return None
    args = [a for a in command_of(entry) if os.path.abspath(os.path.join(entry['directory'], a)) != entry['file']]
    language = 'c' if entry['file'].endswith('.c') else 'c++'
    return entry['directory'], args + ['-Wno-pragma-once-outside-header', '-x', language, '-'], \
        '#include "%s"\n' % header


def main():
    args = sys.argv[1:]
    if not args:
        print('usage: check-standalone.py TREE [JOBS] [PATH FILTER | --changed [BASE]]')
        return 2
    tree = args[0]
    jobs = int(args[1]) if len(args) > 1 else 4
    part, wanted = args[2] if len(args) > 2 else '', None
    if part == '--changed':
        base = args[3] if len(args) > 3 else default_base()
        wanted = changed_files(base)
        part = ''
        print('the sources and headers changed since %s: %d files changed' % (base, len(wanted)))
    build = os.path.abspath(tree)
    with open(os.path.join(tree, 'compile_commands.json')) as f:
        entries = json.load(f)
    seen, todo, by_folder, sources = set(), [], {}, []
    for e in entries:
        source = e['file']
        # Generated sources (moc output, precompiled-header stubs) lie in the tree.
        if source in seen or source.startswith(build):
            continue
        seen.add(source)
        by_folder.setdefault(os.path.dirname(source), e)
        sources.append(e)
        if part in source and (wanted is None or source in wanted):
            todo.append((source, e['directory'], command_of(e), None))
    headers = sorted(wanted or ()) if wanted is not None else \
        sorted(h for h in (os.path.join(TOP, n) for n in git('ls-files', *('*' + x for x in HEADERS)).stdout.split())
               if part in h)
    for header in headers:
        if header.endswith(HEADERS) and not header.startswith(build):
            found = header_command(header, by_folder, sources)
            if found:
                todo.append((header, *found))

    with tempfile.TemporaryDirectory() as forms:
        form_headers(forms)
        extra = ['-I' + forms]
        moc_outputs(forms, [source for source, _, _, text in todo if text is None])

        def check(item):
            source, folder, command, text = item
            run = subprocess.run(command + extra, cwd=folder, input=text, capture_output=True, text=True)
            return source, run.returncode, run.stderr

        failing = 0
        with ThreadPoolExecutor(jobs) as pool:
            for source, code, err in pool.map(check, todo):
                if code != 0:
                    failing += 1
                    print(f'== {source}')
                    print('\n'.join(line for line in err.splitlines() if 'error' in line)[:4000])
    print(f'{len(todo)} sources and headers compiled alone, {failing} failing')
    return 1 if failing else 0


if __name__ == '__main__':
    sys.exit(main())
