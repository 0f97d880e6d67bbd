#!/usr/bin/python3
# Cases of scripts/check-layout.py: a small tree that keeps every rule is accepted, each case
# breaks one rule of a copy of it and must be refused with its reason; the repository itself is
# accepted. Exit 1 on a case that fails.
import importlib.util
import os
import shutil
import sys
import tempfile

spec = importlib.util.spec_from_file_location('check_layout', os.path.join(os.path.dirname(__file__), 'check-layout.py'))
check_layout = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_layout)

LIST = '''set(VINTRELAPP_FOLDERS
  Common/Settings    # the settings store
  Common/PlugIn/Grid # the grid
)
'''
INDEX = '''| folder | target | what |
|---|---|---|
| `app/Source/Common/Settings` | `VintrelApp` | the settings store |
| `app/Source/Common/PlugIn/Grid` | `VintrelApp` | the grid |
'''
TREE = {
    'app/CMakeLists.txt': LIST,
    'FOLDERS.md': INDEX,
    'app/Source/Common/Settings/HMSettings.cpp': '',
    'app/Source/Common/Settings/HMSettings.h': '',
    'app/Source/Common/PlugIn/Grid/BRGridView.cpp': '',
    'app/Source/Mac/main.cpp': '',
    'app/tests/Settings/settings/SettingsTests.cpp': '',
    'app/tests/Settings/settings/screenshots/a.png': '',
    'app/tests/Grid/gridmodel/GridModelTests.cpp': '',
    'app/tests/common/ZelkTestSupport.h': '',
    'app/tests/program/lib.sh': '',
    'app/tests/fuzz/settings_fuzz.cpp': '',
    'core/Base/QVBase.h': '',
    # a build tree's headers are no part of the repository
    'build/asan/app/VintrelApp_autogen/include/HMSettings.h': '',
}


def many(folder, count):
    return {f'{folder}/HMFile{i}.cpp': '' for i in range(count)}


# description, files added (None removes), the reason the refusal must give (None: accepted)
CASES = [
    ('the tree as it is', {}, None),
    ('a source file planted flat in Common', {'app/Source/Common/HMPlanted.cpp': ''},
     'app/Source/Common/HMPlanted.cpp: a source file directly in app/Source/Common'),
    ('a form planted flat in PlugIn', {'app/Source/Common/PlugIn/BRPlanted.ui': ''},
     'app/Source/Common/PlugIn/BRPlanted.ui: a source file directly in app/Source/Common/PlugIn'),
    ('a 120-file folder', many('app/Source/Common/Settings', 118), None),
    ('a 121-file folder', many('app/Source/Common/Settings', 119),
     'app/Source/Common/Settings: 121 source files, more than 120'),
    ('a folder missing from the list and the index', {'app/Source/Common/Albums/HMAlbum.cpp': ''},
     'app/Source/Common/Albums: not in VINTRELAPP_FOLDERS'),
    ('a folder listed but missing from the index',
     {'app/Source/Common/Albums/HMAlbum.cpp': '',
      'app/CMakeLists.txt': LIST.replace(')', '  Common/Albums # albums\n)')},
     'app/Source/Common/Albums: not in the index of FOLDERS.md'),
    ('a listed folder that does not exist',
     {'app/CMakeLists.txt': LIST.replace(')', '  Common/Gone # gone\n)')},
     'VINTRELAPP_FOLDERS names Common/Gone, which is no folder'),
    ('no folder list', {'app/CMakeLists.txt': 'add_library(VintrelApp)\n'}, 'no VINTRELAPP_FOLDERS list'),
    ('a duplicate header name', {'core/Image/HMSettings.h': ''}, 'HMSettings.h: one header name twice'),
    ('a duplicate test helper name', {'app/tests/Grid/gridmodel/ZelkTestSupport.h': ''},
     'ZelkTestSupport.h: one header name twice'),
    ('a duplicate folder name', {'app/Source/Common/PlugIn/Settings/BRSettingsView.cpp': ''},
     'one folder name twice under app/Source'),
    ('a test folder at the top', {'app/tests/settings2/MoreTests.cpp': ''},
     'app/tests/settings2: app/tests/settings2 is no topic'),
    ('a test topic that names no source folder', {'app/tests/Albums/albums/AlbumTests.cpp': ''},
     'app/tests/Albums/albums: app/tests/Albums is no topic'),
    ('sources directly in a topic', {'app/tests/Settings/LooseTests.cpp': ''},
     'app/tests/Settings: sources directly in the topic'),
    ('a topic holding data only', {'app/tests/Settings/notes.txt': ''}, None),
]


def plant(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        if text is None:
            os.remove(full)
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w') as f:
            f.write(text)


def main():
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        base = os.path.join(work, 'base')
        plant(base, TREE)
        for number, (what, files, reason) in enumerate(CASES):
            root = os.path.join(work, str(number))
            shutil.copytree(base, root)
            plant(root, files)
            found = check_layout.problems(root)
            if reason is None and found:
                print(f'FAIL {what}: refused: {found}')
                failed += 1
            elif reason is not None and not any(reason in p for p in found):
                print(f'FAIL {what}: expected "{reason}", got {found}')
                failed += 1
    top = os.path.abspath(os.path.join(os.path.dirname(__file__), '..'))
    found = check_layout.problems(top)
    if found:
        print(f'FAIL the repository: {found}')
        failed += 1
    print(f'check-layout: {len(CASES) + 1} cases, {failed} failed')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
