#!/usr/bin/python3
# Where the application's files went when its two flat source folders and its flat test folders
# were laid out by subsystem, when the two folders of stand-ins (Common/Pending and
# Common/PendingBrowse) went to the folders of the subsystems that build the real classes, and when
# files moved down for the layers: for the files of a commit (HEAD by default), old path, tab, new path.
# The tables below are the rule's data: a source file goes to the first folder one of whose name
# patterns matches its name without the extension (a pattern is anchored at both ends, "*" stands
# for any letters and digits); a test folder goes under its topic, keeping its own name and files.
# A file the tables do not place is an error (exit 1): the tables name every file of the move.
# usage: layout-map.py [COMMIT]
import re
import subprocess
import sys

COMMON = 'app/Source/Common'
PLUGIN = COMMON + '/PlugIn'
TESTS = 'app/tests'

# The files directly in app/Source/Common: folder (under Common), name patterns.
COMMON_FOLDERS = [
    ('Launch', 'HMMain HMApplication* HMSingleInstance HMLog HMCrashReport HMLocale HMErrorDialog HMLaunch* '
               'HMGraphics HMScreenProfile HMRawEngineFiles HMStartupHeartbeat HMSessionStats HMSleepWatcher '
               'HMCatalogStartup HMPreviewCaches HMHostConfig* HMEmitter*'),
    ('MainWindow', 'HMMainWindow* HMServerRouting HMEnvView HMNavigator* HMInfoNavigator* InfoNavigatorData'),
    ('Utils', 'HMUtils* SupportedImageTypes HMThreadedProgressCmd HMStyledItemDelegate HMBackgroundMgrProgressWidget '
              'HMProgressSpinner HMExportPresetMenu HMOverrideDropFrameStyle HMChooser'),
    ('Settings', 'HMSettings* HMConstants HMPrivateFileWriter HMFileListPersister HMPrintDefaults'),
    ('Preferences', 'HMPreferencesDialog* HMSizeUnitComboBox HMDensityUnitComboBox HMPreviewOptionComboBox '
                    'HMConfigCtrl* HMConfigDlg HMConfigPane'),
    ('FirstRun', 'HMFirstRun* IQVFirstRunController HMLearningHub* QVToolsForGreetings'),
    ('Documents', 'HMDoc* HMLayer* HMMask* HMTreeItem* HMOpenInfo HMSaveInfo HMPhotoBuilder '
                  'HMImageAlreadyOpenMessageBox HMNewFileDialog HMNewCanvasDialog HMCanvasSizeDialog '
                  'HMCustomSizesDialog* HMToggleLensCorrectionCmd'),
    ('FileOps', 'HMBadFileTracker HMExploreToolsForUpgrade HMExploreUpgradeDatabaseCmd HMShutdownCmd '
                'HMBrowseCacheMove HMImageCacheMoveCmd HMImageCachePurgeCmd'),
    ('Export', 'HMFormatOptions'),
]

# The files directly in app/Source/Common/PlugIn: folder (under Common), name patterns. The last
# two rows are the shares whose subsystems lie in Common.
PLUGIN_FOLDERS = [
    ('PlugIn/Modules', 'HMPlugin* HMBuiltInModules HMModuleHost HMUpdateMsg HMTreeView* HMItemViewDelegate '
                       'HMPhotoSettingsLookup'),
    ('PlugIn/LightBrowser', 'BL*'),
    ('PlugIn/Browse', 'BRController* IBRController BRBrowseOptionsBar BRListingChanges BRMainThreadSteps '
                      'BREditMetaDataType'),
    ('PlugIn/ViewStrategies', '*ViewStrategy* BRHeldContainer'),
    ('PlugIn/Grid', 'BRModelAdapt* BRGrid* BRPreflightWorker BRBrowsePreflightController BRFullSizePixmap '
                    'BRInitGridJob BRSortCmd BREnsureVisible'),
    ('PlugIn/BrowseModule', 'BRPlugin* BRNavigationLock BRPrepareFolderRename BRUtilsLabels'),
    ('PlugIn/Locations', 'BRViewLocation BRBreadcrumbMgr BRLocationSource'),
    ('PlugIn/Print', 'QVPrintSettings'),
    ('FirstRun', 'HMToolbox IQVLearningHubToolbox'),
    ('Settings', 'HMAutoMarkRule'),
]

# The stand-ins of Common/Pending and Common/PendingBrowse: folder (under Common), name patterns.
# A stand-in lies where the class it stands in for will be built, so that the change that builds it
# replaces the file in place; a file of stand-ins for several subsystems lies with its main one.
STAND_IN_FOLDERS = [
    ('Conduit', 'HMConduit* HMLrMigration* HMClearMigrationCacheCmd HMProxyMgr HMSendTo* PendingSendTo*'),
    ('PlugIn/Merge', 'BRHDR* BRShutdownStandIns'),
    ('PlugIn/DevivIzuvara', 'BRDevivIzuvaraListener BRResetSyncWorkflow PendingWindowStubs PendingPresetCloudStubs'),
    ('PlugIn/Search', 'BRSearchDlg BRDateAlbumsPane BRSmartAlbumsPane'),
    ('PlugIn/Albums', 'BRAlbumsPane'),
    ('PlugIn/Keywords', 'BRKeywordsPane'),
    ('PlugIn/Metadata', 'BRMapView* IBRMapViewToController BRMetaDataPane HMPreviewSvcMetadataTools'),
    ('CameraCtrl', 'BRTetheredShootingPane'),
    ('PlugIn/Browse', 'BRControllerPaneToggles'),
    ('Utils', 'BRPaneStandIn'),
    ('SelfTests', 'BRTestEffectsController BRTestRawController HMRawImageTester'),
    ('PlugIn/FindSimilar', 'HMAutoMarkRulesPane'),
    ('PlugIn/Batch', 'HMBatchMgr HMSimpleBatch*'),
    ('Documents', 'HMBrowseCurrentFolder QVCoreStackPresetSettingModel'),
    ('PlugIn/Process/GeometryTools', 'HMCropToolCtrlr2 HMFaceToolCtrlr2 HMGridToolCtrlr2 HMKeystoneToolCtrlr2'),
    ('PlugIn/Process/Tools', 'HMCursorChanger HMPanZoomToolCtrlr HMToolManager HMToolViewCtrlr PCToolController*'),
    ('PlugIn/Process/MaskTools', 'PCMaskBrushOptionsBar'),
    ('PlugIn/Process/Personas', 'PendingPersonas PendingSubView'),
    ('Export', 'HMExportMgr HMWatermarkPreset2'),
    ('PlugIn/ExportRun', 'HMExportPhoto'),
    ('ExportDialog', 'PendingModuleStartupStubs'),
    ('Share', 'HMShare*'),
    ('FileOps', 'HMFileOpMsg HMRestore PendingStartupStubs PendingFileOpFolders'),
    ('Presets', 'HMImportPresetCmd HMPerCameraDefault* HMPresetPkgMgr HMSetPerCameraDefaultsCmd '
                'HMUndoCmdExportPresetCategory PendingOpenHandOffs'),
    ('Rename', 'HMRenameRulesStylesMgr'),
    ('PlugIn/Modules', 'HMModuleClasses'),
    ('PlugIn/Print', 'QVPrintController'),
]

# Files that left their subsystem's folder later, when the folders were put in layers: folder
# (under Common), name patterns (a pattern with an extension names that file only). They apply
# after the tables above, to a file of any folder of Common.
LATER_FOLDERS = [
    ('Framework', 'HMBuiltInModules HMHostConfig* HMEmitter* HMConstants HMUpdateMsg HMDocModelMsg HMLayersLog IQVModuleCtrlr '
                  'IQVModuleView IQVModuleToolCtrlr HMPlugin HMPluginConfig HMPluginSwitchInfo HMPhotoSettingsLookup '
                  'HMPluginMgr.h HMModuleHost IBRController BREditMetaDataType PCEmitter PCConfig PCMaskClipboard PCEditDocsLog'),
    ('Settings', 'HMDocEditOptions.h'),
    ('Undo', 'HMMaskType'),
    ('DataSource', 'HMImageDataProvider'),
    ('PlugIn/Process/GeometryTools', 'PCUndoCmdCrop'),
    ('PlugIn/Process/Commands', 'PCModalRun PCStackConfig HMUndoCmdCreateVersion PCPresetThumbnails'),
    ('Presets', 'TWStylePreviewRenderer TWStyleSource'),
    ('FileOps', 'BRFileOpUndoCmdProxy'),
    ('PlugIn/Process/Controller', 'TWStylePreviewCtrlr TWEffectStylePicture PCPersona PCSubView'),
    ('Documents', 'LayerUndoObjectUtils PCScratchDoc'),
    ('Utils', 'HMTreeView HMTreeViewColors HMItemViewDelegate HMScreenProfile BRMainThreadSteps BRMainThreadGapWindow BRUtils BRUtilsLabels BRUtilsMenus BRUtilsPaths'),
    ('PlugIn/ViewStrategies', 'BRListingChanges'),
    ('PlugIn/Process/EditView', 'QVCoreStackPaneLayer*'),
    ('PlugIn/Process/Personas', 'QVCoreStackPaneRegistrations'),
    ('Export', 'HMExportPresetMenu'),
    ('PlugIn/Locations', 'HMOverrideDropFrameStyle BRBrowseOptionsBar'),
    ('PlugIn/Grid', 'HMGridControllerFileOpDelegate HMBrowseMetadataDelegate BRFolderPreviewDiscoveryThread '
                    'BRDiscoveryGapTrace'),
    ('PlugIn/FoldersPane2', 'BRUndoCmdRemoveCatalogFolder BRAddToCatalogDlg BRUndoCmdSetFavorite HMCatalogPreviewPolicyHelper'),
    ('PlugIn/BrowseModule', 'HMImageCacheMoveCmd HMToggleLensCorrectionCmd'),
    ('Conduit', 'HMPluginWizardFileDesc HMPluginWizardFileDescs'),
]

# The test folders of app/tests by topic (a topic is the name of the source folder they test).
TEST_TOPICS = {
    'Launch': 'crash display edition errordialog graphics hub launch locale log screens',
    'MainWindow': 'bottombar browsers bumpers closedoc commands events geometry hostpanels hostviews infonav '
                  'mainform menus navigator openfiles panes previewcontrols printexport quit routing save '
                  'services share startup switchchecks takein titles toolwells',
    'Utils': 'clipboard clouddrives confirm delegate dropstyle exportmenu extras handoffs keystate progress types '
             'utils utilswidgets',
    'Settings': 'config prefs prefsthreads settings settingsthreads',
    'Preferences': 'configctrl configdialog prefsdialogs unitcombos',
    'FirstRun': 'firstrun firstrunpolicy hmtoolbox learninghub',
    'Documents': 'docdialogs docmgr docmgrthreads docsave layereddoc layereddocthreads layertree openinfo',
    'FileOps': 'cachecommands',
    'Modules': 'modules plugins wizard wizardthreads',
    'LightBrowser': 'lightbrowser',
    'Browse': 'browsecontroller browsegridview browsenav browsepreviews browserefresh browsesort diskcache',
    'ViewStrategies': 'browsestrategies',
    'Grid': 'browsejobs gridbadges gridcontroller gridmodel gridpreviews',
    'BrowseModule': 'browsemodule',
}
# Shared by the test folders (helpers, the module support, the program's tests, the fuzz targets).
SHARED_TESTS = ('common', 'support', 'program', 'fuzz')


def compile_table(rows):
    """[(folder, compiled pattern)] in the table's order."""
    table = []
    for folder, names in rows:
        for name in names.split():
            table.append((folder, re.compile('^' + re.escape(name).replace(r'\*', '[A-Za-z0-9]*') + '$')))
    return table


_STAND_INS = compile_table(STAND_IN_FOLDERS)
_LATER = compile_table(LATER_FOLDERS)
SOURCE_TABLES = {COMMON: compile_table(COMMON_FOLDERS), PLUGIN: compile_table(PLUGIN_FOLDERS),
                 COMMON + '/Pending': _STAND_INS, COMMON + '/PendingBrowse': _STAND_INS}
TOPIC_OF = {folder: topic for topic, folders in TEST_TOPICS.items() for folder in folders.split()}


def new_path(path):
    """The path a file of the move goes to; the path itself for a file the move leaves where it is;
    None for a file in one of the moved folders that the tables do not place."""
    placed = layout_path(path)
    if placed is None or not placed.startswith(COMMON + '/'):
        return placed
    name = placed.rpartition('/')[2]
    stem = name.split('.', 1)[0]
    return next((f'{COMMON}/{target}/{name}' for target, pattern in _LATER if pattern.match(stem) or pattern.match(name)),
                placed)


def layout_path(path):
    """Where the layout by subsystem put a file (None: a file of a moved folder it does not place)."""
    folder, _, name = path.rpartition('/')
    if folder in SOURCE_TABLES:
        stem = name.split('.', 1)[0]
        for target, pattern in SOURCE_TABLES[folder]:
            if pattern.match(stem):
                return f'{COMMON}/{target}/{name}'
        return None
    if path.startswith(TESTS + '/'):
        parts = path[len(TESTS) + 1:].split('/')
        # A topic is named like a source folder (capitalised); the flat folders were lower case.
        if len(parts) == 1 or parts[0] in SHARED_TESTS or parts[0] in TEST_TOPICS or parts[0][:1].isupper():
            return path
        if parts[0] in TOPIC_OF:
            return f'{TESTS}/{TOPIC_OF[parts[0]]}/{"/".join(parts)}'
        return None
    return path


def main():
    commit = sys.argv[1] if len(sys.argv) > 1 else 'HEAD'
    listing = subprocess.run(['git', 'ls-tree', '-r', '--name-only', commit, '--', COMMON, TESTS],
                             capture_output=True, text=True)
    if listing.returncode != 0:
        sys.stderr.write(listing.stderr)
        return 2
    unmatched = 0
    for path in listing.stdout.splitlines():
        target = new_path(path)
        if target is None:
            print(f'layout-map: no folder for {path}', file=sys.stderr)
            unmatched += 1
        elif target != path:
            print(f'{path}\t{target}')
    return 1 if unmatched else 0


if __name__ == '__main__':
    sys.exit(main())
