#!/usr/bin/python3
# Cases of scripts/layout-map.py: the first match wins in the tables' order, patterns hold at both
# ends of the name, the shares of PlugIn that lie in Common, test folders under their topics, the
# files moved down for the layers, and a file the tables do not place. Exit 1 on a case that fails.
import importlib.util
import os
import sys

spec = importlib.util.spec_from_file_location('layout_map', os.path.join(os.path.dirname(__file__), 'layout-map.py'))
layout_map = importlib.util.module_from_spec(spec)
spec.loader.exec_module(layout_map)

C = 'app/Source/Common'
CASES = [
    # a whole name, not its start: HMMain is the launch's, HMMainWindow* the window's
    (f'{C}/HMMain.cpp', f'{C}/Launch/HMMain.cpp'),
    (f'{C}/HMMainWindow.ui', f'{C}/MainWindow/HMMainWindow.ui'),
    (f'{C}/HMMainWindowBottomBar.cpp', f'{C}/MainWindow/HMMainWindowBottomBar.cpp'),
    # "*" stands for letters and digits of the name, the extension aside
    (f'{C}/HMSettingsBackupKeys.h', f'{C}/Settings/HMSettingsBackupKeys.h'),
    (f'{C}/HMDocMgrSave.cpp', f'{C}/Documents/HMDocMgrSave.cpp'),
    # first match wins: the controller's strategy queries stay with the controller
    (f'{C}/PlugIn/BRControllerViewStrategy.cpp', f'{C}/PlugIn/Browse/BRControllerViewStrategy.cpp'),
    (f'{C}/PlugIn/IBRViewStrategy.h', f'{C}/PlugIn/ViewStrategies/IBRViewStrategy.h'),
    (f'{C}/PlugIn/BRPluginStateIO.cpp', f'{C}/PlugIn/BrowseModule/BRPluginStateIO.cpp'),
    (f'{C}/PlugIn/HMPluginWizardSaving.cpp', f'{C}/PlugIn/Modules/HMPluginWizardSaving.cpp'),
    # shares of PlugIn whose subsystems lie in Common
    (f'{C}/PlugIn/HMToolbox.h', f'{C}/FirstRun/HMToolbox.h'),
    (f'{C}/PlugIn/HMAutoMarkRule.cpp', f'{C}/Settings/HMAutoMarkRule.cpp'),
    # the same name in the other folder's table places nothing
    (f'{C}/BLCtrlr.cpp', None),
    (f'{C}/PlugIn/HMSettings.cpp', None),
    (f'{C}/HMUnknownThing.cpp', None),
    # the stand-ins go to the folders of their subsystems, from either folder of stand-ins
    (f'{C}/Pending/HMShareJob.cpp', f'{C}/Share/HMShareJob.cpp'),
    (f'{C}/Pending/PCToolControllerRetouch.cpp', f'{C}/PlugIn/Process/Tools/PCToolControllerRetouch.cpp'),
    (f'{C}/PendingBrowse/BRMapViewController.h', f'{C}/PlugIn/Metadata/BRMapViewController.h'),
    (f'{C}/PendingBrowse/HMShareJob.cpp', f'{C}/Share/HMShareJob.cpp'),
    (f'{C}/Pending/BRUtils.cpp', None),
    # folders below the flat ones stay
    (f'{C}/Utils/BRPaneStandIn.h', f'{C}/Utils/BRPaneStandIn.h'),
    (f'{C}/Launch/HMMain.cpp', f'{C}/Launch/HMMain.cpp'),
    # test folders under their topics, with everything below them; the shared ones and topics stay
    ('app/tests/settings/SettingsTests.cpp', 'app/tests/Settings/settings/SettingsTests.cpp'),
    ('app/tests/prefsdialogs/screenshots/de/edition-1/a.png',
     'app/tests/Preferences/prefsdialogs/screenshots/de/edition-1/a.png'),
    ('app/tests/common/ZelkTestSupport.h', 'app/tests/common/ZelkTestSupport.h'),
    ('app/tests/program/lib.sh', 'app/tests/program/lib.sh'),
    ('app/tests/Settings/settings/SettingsTests.cpp', 'app/tests/Settings/settings/SettingsTests.cpp'),
    ('app/tests/newfolder/NewTests.cpp', None),
    # a topic that came after the move stays
    ('app/tests/Develop/skypane/SkyPaneTests.cpp', 'app/tests/Develop/skypane/SkyPaneTests.cpp'),
    # files that moved down for the layers, from the flat folders and from their first folders
    (f'{C}/HMEmitter.cpp', f'{C}/Framework/HMEmitter.cpp'),
    (f'{C}/PlugIn/HMPluginMgr.h', f'{C}/Framework/HMPluginMgr.h'),
    (f'{C}/PlugIn/HMPluginMgr.cpp', f'{C}/PlugIn/Modules/HMPluginMgr.cpp'),
    (f'{C}/PlugIn/Process/Controller/IQVModuleCtrlr.h', f'{C}/Framework/IQVModuleCtrlr.h'),
    (f'{C}/Documents/HMDocEditOptions.h', f'{C}/Settings/HMDocEditOptions.h'),
    (f'{C}/Documents/HMDocEditOptions.cpp', f'{C}/Documents/HMDocEditOptions.cpp'),
    (f'{C}/Framework/HMPlugin.h', f'{C}/Framework/HMPlugin.h'),
    (f'{C}/PlugIn/BRBrowseOptionsBar.cpp', f'{C}/PlugIn/Locations/BRBrowseOptionsBar.cpp'),
    (f'{C}/PlugIn/Locations/BRFolderPreviewDiscoveryThread.h', f'{C}/PlugIn/Grid/BRFolderPreviewDiscoveryThread.h'),
    (f'{C}/PlugIn/Locations/BRUndoCmdRemoveCatalogFolder.cpp', f'{C}/PlugIn/FoldersPane2/BRUndoCmdRemoveCatalogFolder.cpp'),
    # outside the move
    ('core/Base/QVBase.h', 'core/Base/QVBase.h'),
]


def main():
    failed = 0
    for path, expected in CASES:
        got = layout_map.new_path(path)
        if got != expected:
            print(f'FAIL {path}: {got!r}, expected {expected!r}')
            failed += 1
    # Every pattern of the tables is a name of letters and digits, with "*" only.
    for folder, names in layout_map.COMMON_FOLDERS + layout_map.PLUGIN_FOLDERS + layout_map.STAND_IN_FOLDERS:
        for name in names.split():
            if not name.replace('*', '').isalnum():
                print(f'FAIL pattern {name!r} of {folder}: letters, digits and "*" only')
                failed += 1
    # A test folder lies under one topic only.
    seen = {}
    for topic, folders in layout_map.TEST_TOPICS.items():
        for folder in folders.split():
            if folder in seen:
                print(f'FAIL test folder {folder} under {seen[folder]} and {topic}')
                failed += 1
            seen[folder] = topic
    print(f'layout-map: {len(CASES)} cases, {failed} failed')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
