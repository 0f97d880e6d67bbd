#!/usr/bin/python3
# Checks the layout of the application's folders: no source file directly in app/Source/Common or
# app/Source/Common/PlugIn; no folder under app/Source with more than 120 source files; folder
# names unique under app/Source; every folder of app/Source/Common with sources listed in
# VINTRELAPP_FOLDERS (app/CMakeLists.txt) and named in FOLDERS.md's index, and every listed
# folder there; header names unique in the repository; every test folder of app/tests under a
# topic named like a source folder (app/tests/<Topic>/<folder>), or one of the shared ones.
# usage: check-layout.py [TOP]   (exit 1 and a line per problem when the layout breaks a rule)
import os
import re
import sys

SOURCE_EXTS = ('.cpp', '.h', '.ui')
HEADER_EXTS = ('.h', '.hpp')
TEST_SOURCE_EXTS = ('.cpp', '.h', '.hpp')
MAX_FOLDER_FILES = 120
SHARED_TESTS = ('common', 'support', 'program', 'fuzz')
SOURCE = 'app/Source'
COMMON = SOURCE + '/Common'
PLUGIN = COMMON + '/PlugIn'
TESTS = 'app/tests'


def walk(top, folder):
    """(folder relative to top, its file names) for folder and every folder below it, sorted."""
    for dirpath, dirnames, filenames in os.walk(os.path.join(top, folder)):
        dirnames.sort()
        yield os.path.relpath(dirpath, top).replace(os.sep, '/'), sorted(filenames)


def listed_folders(top):
    """The folders of VINTRELAPP_FOLDERS, relative to app/Source; None without the list."""
    with open(os.path.join(top, 'app/CMakeLists.txt'), encoding='utf-8') as f:
        found = re.search(r'^set\(VINTRELAPP_FOLDERS\b(.*?)^\)', f.read(), re.M | re.S)
    if not found:
        return None
    return [line.split('#', 1)[0].strip() for line in found.group(1).splitlines() if line.split('#', 1)[0].strip()]


def indexed_folders(top):
    """The folders FOLDERS.md's tables name in their first column (`app/Source/...`)."""
    path = os.path.join(top, 'FOLDERS.md')
    if not os.path.exists(path):
        return set()
    with open(path, encoding='utf-8') as f:
        return set(re.findall(r'^\|\s*`' + re.escape(SOURCE) + r'/([^`]+)`', f.read(), re.M))


def problems(top):
    found = []
    # Nothing flat in the two folders that only hold folders.
    for folder in (COMMON, PLUGIN):
        here = os.path.join(top, folder)
        for name in sorted(os.listdir(here)) if os.path.isdir(here) else ():
            if name.endswith(SOURCE_EXTS) and os.path.isfile(os.path.join(here, name)):
                found.append(f'{folder}/{name}: a source file directly in {folder}; it goes to the folder of '
                             'its subsystem (DEVELOPING.md, "Where the code is")')
    # Folder sizes and names under app/Source.
    names = {}
    with_sources = []
    for folder, files in walk(top, SOURCE):
        count = sum(name.endswith(SOURCE_EXTS) for name in files)
        if count > MAX_FOLDER_FILES:
            found.append(f'{folder}: {count} source files, more than {MAX_FOLDER_FILES}; split it by topic')
        if folder != SOURCE:
            names.setdefault(os.path.basename(folder), []).append(folder)
        if count and folder.startswith(COMMON + '/'):
            with_sources.append(folder[len(SOURCE) + 1:])
    for name, folders in sorted(names.items()):
        if len(folders) > 1:
            found.append(f'{", ".join(folders)}: one folder name twice under {SOURCE}; folder names are unique')
    # Every application folder on the include path and in the guide's index, and nothing stale.
    listed = listed_folders(top)
    if listed is None:
        found.append('app/CMakeLists.txt: no VINTRELAPP_FOLDERS list')
        listed = []
    indexed = indexed_folders(top)
    for folder in with_sources:
        if folder not in listed:
            found.append(f'{SOURCE}/{folder}: not in VINTRELAPP_FOLDERS (app/CMakeLists.txt); add a line '
                         'with what it holds')
        if folder not in indexed:
            found.append(f'{SOURCE}/{folder}: not in the index of FOLDERS.md; add its row')
    for folder in listed:
        if not os.path.isdir(os.path.join(top, SOURCE, folder)):
            found.append(f'VINTRELAPP_FOLDERS names {folder}, which is no folder of {SOURCE}')
    # Header names unique in the repository: headers are included by their bare names.
    headers = {}
    for dirpath, dirnames, filenames in os.walk(top):
        if dirpath == top:
            dirnames[:] = [d for d in dirnames if not d.startswith(('.', 'build'))]
        dirnames.sort()
        for name in filenames:
            if name.endswith(HEADER_EXTS):
                headers.setdefault(name, []).append(os.path.relpath(os.path.join(dirpath, name), top))
    for name, paths in sorted(headers.items()):
        if len(paths) > 1:
            found.append(f'{name}: one header name twice ({", ".join(sorted(paths))}); rename one')
    # Test folders under their topics.
    topics = set(names)
    for folder, files in walk(top, TESTS):
        if folder == TESTS or not any(name.endswith(TEST_SOURCE_EXTS) for name in files):
            continue
        parts = folder[len(TESTS) + 1:].split('/')
        if parts[0] in SHARED_TESTS:
            continue
        if parts[0] not in topics:
            found.append(f'{folder}: {TESTS}/{parts[0]} is no topic (the name of a folder of {SOURCE}); a test '
                         f'folder lies in {TESTS}/<Topic>/<folder>')
        elif len(parts) == 1:
            found.append(f'{folder}: sources directly in the topic; they go into a test folder below it')
    return found


def main():
    top = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
    found = problems(top)
    for problem in found:
        print(problem)
    if found:
        print(f'{len(found)} layout problem(s)')
        return 1
    print('layout: no flat sources in Common or PlugIn; folders listed, indexed and small enough; '
          'header names unique; test folders under their topics')
    return 0


if __name__ == '__main__':
    sys.exit(main())
