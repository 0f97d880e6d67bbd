// The browse File menu: a new canvas, a folder chosen to browse, the home and desktop folders,
// the advanced search, import, the catalogued folders, extras, quick export and Vized Uzodeziv,
// the Edit-in items of the editing modules, single-photo editing and the tethered camera,
// RAW+JPEG grouping, the merges, export, print, restoring and backing up the user's data and
// quitting. Each item is shown as the edition allows; a command whose subsystem is not part of
// this version says so when chosen.
#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QStandardPaths>
#include <QWidget>

#include <string>
#include <vector>

#include "BRCatalogPaneCtrlr.h"
#include "BRController.h"
#include "BRFindSimilarDlg.h"
#include "BRImportMgr.h"
#include "BRImportParams.h"
#include "BRMenuView.h"
#include "BRMergeCmds.h"
#include "BRPlugin.h"
#include "BRTetheredShootingPane.h"
#include "BRUtils.h"
#include "HMAssetMgr.h"
#include "HMBatchDialog.h"
#include "HMExportMgr.h"
#include "HMExternalEditorMgr.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "QVDevivIzuvara.h"
#include "QVExploreService.h"
#include "QVKeySequence.h"
#include "QVMenuText.h"
#include "QVProductNames.h"
#include "QVQtPath.h"
#include "QVShortcutManager.h"

// Builds the browse File menu once, then refreshes it as it opens. Items the edition does not
// support are left out while building, so the validator looks each one up and skips those that are
// missing. Most enabled states come from one count of the selection, taken once and passed on to
// the preset submenu and the Send to block. That block is rebuilt on every validation and inserted
// before a separator remembered by the builder. Handlers read the controller, host and panes when
// chosen, so they act on the state at the click. The hook replaces the folder chooser.
std::function<QString()> BRMenuView::sChooseFolderHook;

namespace {
// The advanced search's remappable id.
constexpr int kAdvancedSearchShortcutId = 72;

// Opens the folder in the grid view.
void browseTo(BRController* controller, const QString& folder) {
  // An empty folder, such as a location the system cannot name, leaves the current view as it is.
  if (!controller || folder.isEmpty()) return;
  controller->openPath(QVQtPath(folder), true, true);
  controller->openGridView();
}

// The handler of a command whose subsystem this version lacks: the box that says so.
std::function<void()> unavailable(BRController* controller, const QString& what) {
  // The controller pointer and the text are captured by value because the handler runs long after
  // this call has returned.
  return [controller, what] { BRUtils::notAvailable(controller ? controller->hostWindow() : nullptr, what); };
}

// A menu text without its trailing ellipsis (a box's title).
QString plain(const QString& text) { return text.endsWith(QLatin1String("...")) ? text.chopped(3) : text; }

// The export-with-preset submenu from a count of the selection already made.
void enablePresetExport(QMenu* presets, const BRController::MenuSelectionContext& context) {
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  // The submenu is null when the edition has no export block or no presets, so callers may pass
  // the lookup result straight in.
  if (!presets || !(config && config->supportsPresets())) return;
  // Containers alone are enough: 0 photos and 1 selected folder enable the submenu, while 0 and 0
  // disable it.
  presets->setEnabled(config->supportsExport() && (context.photoCount > 0 || context.containerCount > 0));
}

// The cast gives null for a missing pane and for a pane of another class, so callers have one case
// to test.
BRCatalogPaneCtrlr* catalogPaneOf(BRController* controller) {
  return controller ? qobject_cast<BRCatalogPaneCtrlr*>(controller->catalogPane()) : nullptr;
}
}  // namespace

int BRMenuView::buildFileMenu() {
  QMenu* menu = makeMenu(kFile, QVMenuText::kFileMenu, &BRMenuView::validateFileMenu);
  BRController* controller = fController;
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  // Takes a pointer to one of the configuration's capability getters. Without a configuration each
  // answer is false, so the items that depend on it are simply not added.
  const auto supports = [config](bool (HMHostConfig::*capability)() const) {
    return config && (config->*capability)();
  };
  if (supports(&HMHostConfig::supportsCanvasChanges)) {
    addItem(menu, kFileNewCanvas, QVMenuText::kFileMenuNewCanvas, QVKeySequence::kNewCanvas(), [controller] {
      if (controller) controller->onNewCanvas();
    });
  }
  menu->addSeparator();
  addItem(menu, kFileBrowseFolder, QVMenuText::kFileMenuBrowseFolder, QVKeySequence::kBrowseFolder(), [controller] {
    // Left empty without the hook, which the plugin receives as an empty function. The hook takes
    // no argument, so the wrapper drops the starting folder it is given.
    std::function<QString(const QString&)> choose;
    if (sChooseFolderHook) choose = [](const QString&) { return sChooseFolderHook(); };
    BRPlugin::sharedInstance()->onBrowseMenuSlot(controller, choose);
  });
  addItem(menu, kFileBrowseHome, QVMenuText::kFileMenuBrowseHome, QKeySequence(),
          [controller] { browseTo(controller, HMSettings::sharedInstance()->browseDefaultPhotoLocation().path()); });
  addItem(menu, kFileBrowseDesktop, QVMenuText::kFileMenuBrowseDesktop, QKeySequence(),
          [controller] { browseTo(controller, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)); });
  // The search window, shown and hidden again.
  QAction* search = addItem(menu, kFileAdvancedSearch, QVMenuText::kFileMenuAdvancedSearch,
                            QVKeySequence::kOpenAdvancedSearch(), [controller] {
                              if (controller) controller->toggleAdvancedSearch();
                            });
  QVShortcutManager::instance()->attachShortcutKey(search, kAdvancedSearchShortcutId);
  menu->addSeparator();
  if (supports(&HMHostConfig::supportsImportFromDevice)) {
    addItem(menu, kFileImportFromDevice, QVMenuText::kFileMenuImportFromDevice, QKeySequence(), [controller] {
      // Starts null so that Release runs only when the import call hands an object back; this
      // handler then gives up the reference it holds.
      BRImportParams* params = nullptr;
      if (BRImportMgr* manager = BRImportMgr::sharedInstance()) manager->openImportDialog(controller, 0, params);
      if (params) params->Release();
    });
    menu->addSeparator();
  }
  addItem(menu, kFileAddCatalogedFolder, QVMenuText::kFileMenuAddCatalogedFolder, QKeySequence(), [controller] {
    if (controller) controller->onAddCatalogSourceClicked();
  });
  addItem(menu, kFileCopyToMyCatalogs, QVMenuText::kFileMenuCopyToMyCatalogs, QKeySequence(), [controller] {
    if (controller) controller->onCopyToCatalog();
  });
  addItem(menu, kFileRemoveCatalogedFolder, QVMenuText::kFileMenuRemoveCatalogedFolder, QKeySequence(), [controller] {
    // The pane is looked up at the click, so the item removed is the one selected then.
    if (BRCatalogPaneCtrlr* pane = catalogPaneOf(controller)) pane->removeSelectedItem();
  });
  addItem(menu, kFileManageExtras, QVMenuText::kFileMenuManageExtras, QKeySequence(), [controller] {
    HMAssetMgr::sharedInstance()->manageAssets(controller ? controller->hostWindow() : nullptr, 0);
  });
  // Starts disabled; the validator turns it on for a selection of exactly one exportable photo.
  addItem(menu, kFileQuickExport, QVMenuText::kFileMenuQuickExport, QVKeySequence::kQuickExport(), [controller] {
    controller->onQuickExport();
  })->setEnabled(false);
  if (supports(&HMHostConfig::supportsFindSimilar)) {
    // Shift held: the window opens without the start dialog and without a search.
    addItem(menu, kFileVizedUzodeziv, QVMenuText::kFileMenuVizedUzodeziv, QKeySequence(), [controller] {
      BRFindSimilarDlg::execute(controller, !(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier));
    });
  }
  menu->addSeparator();
  buildEditInMenuItems(menu);
  if (supports(&HMHostConfig::supportsLayers)) {
    // Starts disabled, and stays so until the validator finds at least two photos selected.
    addItem(menu, kFileOpenAsLayers, QVMenuText::kFileMenuOpenAsLayers, QKeySequence(), [controller] {
      if (controller) controller->openLayers();
    })->setEnabled(false);
  }
  if (supports(&HMHostConfig::supportsEditSinglePhoto)) {
    // The same command under two names: where resizing is a product of its own, the item speaks of
    // resizing rather than editing.
    const QString text = supports(&HMHostConfig::resizeStandalone) ? QVMenuText::kFileMenuResizeSinglePhoto
                                                                   : QVMenuText::kFileMenuEditSinglePhoto;
    addItem(menu, kFileEditSinglePhoto, text, QKeySequence(), [controller] {
      if (controller) controller->onEditSingleImage();
    });
  }
  if (supports(&HMHostConfig::supportsTetheredCamara)) {
    addItem(menu, kFileFireCamera, QVMenuText::kFileMenuFireCamera, QVKeySequence::kFireCameraWinPlatform(),
            [controller] {
              // The pane exists only at the controller's choice, so a missing controller and a
              // missing pane both end here quietly.
              if (BRTetheredShootingPane* pane = controller ? controller->tetheredShootingPane() : nullptr)
                pane->fireTetheredCamera();
            });
  }
  // Two separators in a row: QMenu collapses neighbours by default, so with no Send to entries
  // between them only one line is seen.
  menu->addSeparator();
  // The Send to entries stand here, before this separator (made when the menu opens).
  fSendToAnchor = menu->addSeparator();
  // No handler is passed because the slot connected below needs the checked state, which a plain
  // handler would not receive.
  QAction* group = addItem(menu, kFileGroupRawPlusJpg, QVMenuText::kFileMenuGroupRAWPlusJPG, QKeySequence(), nullptr);
  group->setCheckable(true);
  group->setEnabled(true);
  // Connected to triggered, not toggled: triggered comes from a user's choice, whereas setChecked
  // emits only toggled. The validator can therefore refresh the check mark without storing the
  // setting again.
  connect(group, &QAction::triggered, this, [this](bool checked) {
    // The setting is stored before the module hears of the change.
    HMSettings::sharedInstance()->setGroupRawPlusJpg(checked);
    if (fPlugin) fPlugin->onGroupRawPlusJpgChanged();
  });
  menu->addSeparator();
  if (supports(&HMHostConfig::supportsCreatePanorama)) {
    addItem(menu, kFileCreatePanorama, QVMenuText::kFileMenuCreatePanorama, QKeySequence(),
            unavailable(controller, plain(QVMenuText::kFileMenuCreatePanorama)));
  }
  if (supports(&HMHostConfig::supportsCreateHDR)) {
    addItem(menu, kFileCreateHDR, QVMenuText::kFileMenuCreateHDR, QKeySequence(), [controller] {
      // The merge commands take the controller by reference, so the null test has to come before
      // the call.
      if (controller) BRMergeCmds::createHDR(*controller);
    });
  }
  if (supports(&HMHostConfig::supportsCreateFocusStack)) {
    addItem(menu, kFileCreateFocusStack, QVMenuText::kFileMenuCreateFocusStack, QKeySequence(),
            unavailable(controller, plain(QVMenuText::kFileMenuCreateFocusStack)));
  }
  if (supports(&HMHostConfig::supportsTimelapse)) {
    addItem(menu, kFileTimelapse, QVMenuText::kFileMenuCreateTimelapse, QKeySequence(), [controller] {
      if (controller) BRMergeCmds::onTimelapse(*controller);
    });
  }
  // A develop preset, a size and names over a folder tree, into another folder.
  addItem(menu, kFileBatchProcess, QVMenuText::kFileMenuBatchProcess, QKeySequence(), [controller] {
    if (!controller) return;
    // The dialog lives on the stack and exec() blocks until it closes; the folder is the one being
    // browsed when the command is chosen.
    HMBatchDialog dialog(controller->hostWindow(), controller->currentFolder().path());
    dialog.exec();
  });
  // Time-lapse alone adds no separator.
  if (supports(&HMHostConfig::supportsCreatePanorama) || supports(&HMHostConfig::supportsCreateHDR) ||
      supports(&HMHostConfig::supportsCreateFocusStack))
    menu->addSeparator();
  // This one switch covers Export, its preset submenu and Export with Previous; whether they are
  // enabled is a separate question, settled by supportsExport() in the validator.
  if (config && config->exportInBrowseMenus()) {
    addItem(menu, kFileExport, QVMenuText::kFileMenuExport, QVKeySequence::kExport(),
            [controller] { BRPlugin::sharedInstance()->onExportSlot(controller); });
    if (supports(&HMHostConfig::supportsPresets)) {
      // The callback gets the identifier of the chosen preset. The helper may return no menu, in
      // which case nothing is registered.
      QMenu* presets = HMUtils::createExportWithPresetMenu(menu, false, [controller](const std::string& presetID) {
        BRPlugin::sharedInstance()->onExportWithPresetSlot(presetID, controller);
      });
      if (presets) {
        // Registered under its own id so that both validators can find it through subMenu().
        fSubMenus[kFileExportWithPresetMenu] = presets;
        // The submenu validates itself as it opens, besides the pass made when the File menu
        // opens.
        connect(presets, &QMenu::aboutToShow, this, &BRMenuView::validateFileExportWithPresetSubMenu);
      }
    }
    addItem(menu, kFileExportWithPrevious, QVMenuText::kFileMenuExportWithPrevious, QKeySequence(),
            [controller] { BRPlugin::sharedInstance()->onExportWithPreviousSlot(controller); });
    menu->addSeparator();
  }
  if (supports(&HMHostConfig::supportsPrinting)) {
    addItem(menu, kFilePrint, QVMenuText::kFileMenuPrint, QVKeySequence::kPrint(), [controller] {
      if (KTZHost* host = controller ? controller->host() : nullptr) host->printActiveContent();
    });
    menu->addSeparator();
  }
  menu->addSeparator();
  addItem(menu, kFileRestoreData, QVMenuText::kFileMenuRestoreData, QKeySequence(), [controller] {
    if (KTZHost* host = controller ? controller->host() : nullptr) host->restoreData();
  });
  addItem(menu, kFileBackupData, QVMenuText::kFileMenuBackupData, QKeySequence(), [controller] {
    if (KTZHost* host = controller ? controller->host() : nullptr) host->backupData();
  });
  QAction* quit = addItem(menu, kFileExit, QVMenuText::kFileMenuExit, QVKeySequence::kExit(), [] {
    // Closes the main window instead of ending the application directly, so the window's close
    // event runs and can still refuse.
    if (QWidget* main = HMUtils::mainHostWindow()) main->close();
  });
  // On macOS this role places the item in the application menu as the standard Quit.
  quit->setMenuRole(QAction::QuitRole);
  return 0;
}

void BRMenuView::validateFileMenu() {
  if (!fController) return;
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  const bool exporting = config && config->supportsExport();
  // These three ask the controller directly and do not use the selection count made below.
  if (QAction* pano = action(kFileCreatePanorama)) pano->setEnabled(fController->canCreatePano());
  if (QAction* focus = action(kFileCreateFocusStack)) focus->setEnabled(fController->canCreateFocusStack());
  if (QAction* timelapse = action(kFileTimelapse)) timelapse->setEnabled(fController->canCreateTimelapse());
  BRController::MenuSelectionContext context;
  // Must come before everything below that reads the counts; until this call the context holds no
  // selection.
  fController->createMenuContext(context, {});
  // The selection is counted once for the whole menu.
  if (QAction* hdr = action(kFileCreateHDR))
    hdr->setEnabled(BRController::canCreateHDR(context.photoCount, context.containerCount));
  // Needs two photos: 1 leaves it disabled, 2 enables it. Where resizing stands alone the state is
  // not touched, so the item keeps the disabled state it was built with.
  if (QAction* layers = action(kFileOpenAsLayers); layers && !(config && config->resizeStandalone()))
    layers->setEnabled(context.photoCount >= 2);
  // Stricter than Export: exactly one photo and no single container. Two photos, or one folder,
  // leave it disabled.
  if (QAction* quick = action(kFileQuickExport))
    quick->setEnabled(exporting && context.photoCount == 1 && !context.singleContainer && context.noPreviewError);
  // Accepts photos, containers or both, but a preview error in the selection disables it whatever
  // the counts are.
  if (QAction* exportItem = action(kFileExport))
    exportItem->setEnabled(exporting && (context.photoCount > 0 || context.containerCount > 0) &&
                           context.noPreviewError);
  enablePresetExport(subMenu(kFileExportWithPresetMenu), context);
  if (QAction* previous = action(kFileExportWithPrevious)) {
    // Only the return value matters here; the presets and the flag are filled because the call
    // requires them, then dropped.
    std::vector<std::string> presets;
    bool background = false;
    previous->setEnabled(exporting && HMExportMgr::sharedInstance()->previousSettings(presets, background));
  }
  if (QAction* single = action(kFileEditSinglePhoto)) single->setEnabled(true);
  if (QAction* print = action(kFilePrint)) print->setEnabled(context.photoCount > 0 && context.noPreviewError);
  if (QAction* copy = action(kFileCopyToMyCatalogs)) {
    QList<QVExploreKey> roots;
    QVExploreService* catalogue = QVExploreService::sharedInstance();
    // Zero is success. A failed query counts as having no catalogued folder, and without one there
    // is nowhere to copy to.
    const bool haveRoots = catalogue && catalogue->getRootCatalogedFolders(&roots) == 0 && !roots.isEmpty();
    copy->setEnabled(haveRoots && (context.photoTypeCount > 0 || context.containerCount > 0));
  }
  if (QAction* remove = action(kFileRemoveCatalogedFolder)) {
    BRCatalogPaneCtrlr* pane = catalogPaneOf(fController);
    // The pane decides whether its selected item can be removed; no pane means the command is off.
    remove->setEnabled(pane && pane->canDeleteSelectedItem());
  }
  // Read from the settings on each pass, so a change made elsewhere shows the next time the menu
  // opens.
  if (QAction* group = action(kFileGroupRawPlusJpg)) group->setChecked(HMSettings::sharedInstance()->groupRawPlusJpg());
  // The number of Edit-in items is not fixed here, so they are found by testing the ids. Three
  // photos of which none is supported give a disabled item; one supported photo is enough.
  for (int id : actionIds())
    if (isEditInMenuAction(id)) action(id)->setEnabled(context.photoCount > 0 && context.supportedCount > 0);
  rebuildSendToItems(context.photoCount, context.videoCount);
  // The browse product manages no extras: the item leaves the menu (it is kept).
  if (QAction* extras = action(kFileManageExtras); extras && config && config->isProduct(kQVProductBrowse))
    menu(kFile)->removeAction(extras);
  if (QAction* camera = action(kFileFireCamera)) {
    BRTetheredShootingPane* pane = fController->tetheredShootingPane();
    // The pane alone is not enough: it must also report a camera, otherwise there is nothing to
    // fire.
    camera->setEnabled(pane && pane->hasTetheredCamera());
  }
  if (QAction* backup = action(kFileBackupData)) {
    QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
    // Disabled only when sync is active and a full download is running. Without an engine the
    // first half is already true, so the second is not evaluated and the null pointer is not used.
    backup->setEnabled(!(engine && engine->isSyncActive()) || !engine->fullDownloadRunning());
  }
}

void BRMenuView::rebuildSendToItems(int photoCount, int videoCount) {
  QMenu* file = menu(kFile);
  // The anchor is set while building; without it there is no place to insert the entries.
  if (!file || !fSendToAnchor) return;
  // The holder owns the entries between passes. As a child of the File menu it is deleted along
  // with it.
  if (!fSendToHolder) fSendToHolder = new QMenu(file);
  // The entries are taken out of the File menu before the holder is cleared: QMenu::clear()
  // deletes its own actions only when no other widget still shows them, so the reverse order would
  // leave old entries behind.
  for (QAction* old : fSendToHolder->actions()) file->removeAction(old);
  fSendToHolder->clear();
  // A guarded pointer, which turns null if the controller is destroyed while the entries still
  // exist.
  QPointer<BRController> controller(fController);
  const QList<QAction*> entries = HMExternalEditorMgr::sharedInstance()->fillMenu(
      fSendToHolder,
      [controller] {
        // Runs when an entry asks for the files, so the paths follow the selection at that time;
        // with the controller gone the list is empty.
        QStringList paths;
        if (controller)
          for (const QVQtPath& path : controller->getSelectedPathsForView(false, false)) paths << path.path();
        return paths;
      },
      photoCount > 0 || videoCount > 0, photoCount, videoCount, fController ? fController->hostWindow() : nullptr);
  // The last entry is the block's own separator: the anchor already stands there.
  QList<QAction*> shown = entries;
  // Works on a copy: entries A, B and a separator become A and B. An empty list passes through and
  // inserts nothing.
  if (!shown.isEmpty() && shown.last()->isSeparator()) shown.removeLast();
  // Inserting before the anchor keeps the entries in order and in the same place on each rebuild.
  file->insertActions(fSendToAnchor, shown);
}

void BRMenuView::validateFileExportWithPresetSubMenu() {
  if (!fController) return;
  BRController::MenuSelectionContext context;
  // Counts the selection afresh, because the context made for the File menu was local to that
  // pass.
  fController->createMenuContext(context, {});
  enablePresetExport(subMenu(kFileExportWithPresetMenu), context);
}
