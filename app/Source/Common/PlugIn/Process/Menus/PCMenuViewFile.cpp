// The edit module's File and Settings menus: the canvas, export, print, quit and the developer's
// dumps; the shared settings menu over the module's context, the save of the photo's settings and the
// stored presets to apply.
#include <QAction>
#include <QList>
#include <QMenu>

#include <string>
#include <vector>

#include "HMConstants.h"
#include "HMExportMgr.h"
#include "HMHostConfig.h"
#include "HMSettingsMenu.h"
#include "HMUtils.h"
#include "IQVModuleView.h"
#include "PCConfig.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCMenuController.h"
#include "PCMenuView.h"
#include "PCNDMenuContext.h"
#include "QVKeySequence.h"
#include "QVMenuText.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"

// Builds the File and Settings menus and sets their entries' state as they open. The host
// configuration, the apply mode and the developer flag are read at build time and decide which
// entries exist; the validators later decide which of these are enabled. File validation starts
// from one bulk state and then corrects single entries, so its steps depend on their order. Preset
// entries stay outside fActions: the export ones are reached through their submenu, and the Apply
// Preset ones are made anew at each opening.
void PCMenuView::buildFileMenu() {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  QMenu* file = makeMenu(kFileMenu, QVMenuText::kFileMenu);
  PCController* c = fController;
  // For a host that shows its buttons: its apply and cancel first.
  if (c->applyMode()) {
    addItem(file, kFileApply, c->applyText(), QKeySequence(Qt::CTRL | Qt::Key_Return), [c] {
      // The view is asked for at the moment of the command, since it may be absent then even
      // though the entry exists.
      if (IQVModuleView* view = c->view()) view->applySlot();
    });
    addItem(file, kFileCancel, c->cancelText(), QKeySequence(Qt::ALT | Qt::Key_Escape), [c] {
      if (IQVModuleView* view = c->view()) view->cancelSlot();
    });
    file->addSeparator();
  }
  if (config->supportsCanvasChanges()) {
    addItem(file, kFileNewCanvas, QVMenuText::kFileMenuNewCanvas, QVKeySequence::kNewCanvas(),
            [c] { c->onNewCanvas(); });
    addItem(file, kFileCanvasSize, QVMenuText::kFileMenuCanvasSize, QVKeySequence::kCanvasSize(),
            [c] { c->onCanvasSize(); });
    file->addSeparator();
  }
  addItem(file, kFileQuickExport, QVMenuText::kFileMenuQuickExport, QVKeySequence::kQuickExport(),
          [c] { c->onQuickExport(); });
  addItem(file, kFileExport, QVMenuText::kFileMenuExport, QVKeySequence::kExport(), [c] { c->onExport(); });
  // The helper makes the submenu itself, so it is entered in fMenus by hand; otherwise its
  // validator could not be connected. Its entries get no action keys.
  if (config->supportsPresets())
    fMenus[kExportWithPresetMenu] = HMUtils::createExportWithPresetMenu(
        file, false, [c](const std::string& presetID) { c->onExportWithPreset(presetID); });
  addItem(file, kFileExportWithPrevious, QVMenuText::kFileMenuExportWithPrevious, QKeySequence(),
          [c] { c->onExportWithPreviousSlot(); });
  file->addSeparator();
  if (config->supportsPrinting()) {
    addItem(file, kFilePrint, QVMenuText::kFileMenuPrint, QVKeySequence::kPrint(), [c] { c->onPrint(); });
    file->addSeparator();
  }
  if (config->supportsManageExtras()) {
    addItem(file, kFileManageExtras, QVMenuText::kFileMenuManageExtras, QKeySequence(), [c] { c->onManageExtras(); });
    file->addSeparator();
  }
  // The flag is read once, here. While it is off, the developer keys have no entries and
  // validateFileMenu skips them.
  if (PCConfig::sDebugUI) buildFileDeveloperGroup(file);
  addItem(file, kFileExit, QVMenuText::kFileMenuExit, QVKeySequence::kExit(), [c] { c->onQuit(); });
}

void PCMenuView::buildFileDeveloperGroup(QMenu* file) {
  PCController* c = fController;
  constexpr int kJpeg2000 = 202;
  file->addSeparator();
  addItem(file, kFileSaveProxy, tr("Save Proxy Jpeg2000..."), QKeySequence(), [c] { c->saveProxy(kJpeg2000); });
  addItem(file, kFileSaveProxyFromFile, tr("Save Proxy From File Jpeg2000..."), QKeySequence(),
          [c] { c->saveProxyFromFile(kJpeg2000); });
  addItem(file, kFileSaveQVPhoto, tr("Save QVPhoto..."), QKeySequence(), [c] { c->saveQVPhoto(); });
  addItem(file, kFileSaveSettingsToFile, tr("Save Settings to file..."), QKeySequence(),
          [c] { c->saveSettingsToFile(); });
  addItem(file, kFileLogViewLayers, tr("Log Main View Layer Info..."), QKeySequence(),
          [c] { c->logMainViewLayerInfo(); });
  // The adaptive presets rewritten in this version's form, into the app-data dump folder.
  addItem(file, kFileUpdateAdaptivePresets, tr("Update Adaptive Presets"), QKeySequence(),
          [c] { c->updateAdaptivePresets(); });
  // The render engines' timings and frame dumps need the graphics engines this build has not.
  addItem(file, kFileVulkanTester, tr("Vulkan Tester"), QKeySequence(), {});
  file->addSeparator();
  // These two pass an empty lambda rather than {} because addCheckItem calls its handler
  // unconditionally, and calling an empty std::function throws.
  addCheckItem(file, kFileDumpPreviewBackendFrames, tr("Dump Preview Backend Frames"), QKeySequence(), [](bool) {});
  addCheckItem(file, kFileDumpPreviewOverlayFrames, tr("Dump Preview Overlay Frames"), QKeySequence(), [](bool) {});
  addItem(file, kFileDumpQuickExportOpenGL, tr("Dump Quick Export GPU OpenGL"), QKeySequence(), {});
  addItem(file, kFileDumpQuickExportVulkan, tr("Dump Quick Export GPU Vulkan"), QKeySequence(), {});
  addItem(file, kFileDumpQuickExportCPU, tr("Dump Quick Export CPU"), QKeySequence(), {});
  file->addSeparator();
  addItem(file, kFileRawSandbox, tr("RAW Sandbox"), QKeySequence(), [c] { c->rawSandbox(); });
  file->addSeparator();
}

// The bulk state comes first and the exceptions after it, since setAllActionsEnabled overwrites
// every entry, submenus included. Entries not named below, such as Print and Exit, keep the bulk
// state.
void PCMenuView::validateFileMenu() {
  setAllActionsEnabled(menu(kFileMenu), fController->menusEnabled());
  // The developer's commands on the open photo need one; those of graphics engines this build
  // lacks stay off.
  for (int key : {kFileSaveProxy, kFileSaveQVPhoto, kFileSaveSettingsToFile, kFileLogViewLayers, kFileRawSandbox})
    if (QAction* entry = action(key)) entry->setEnabled(entry->isEnabled() && documentOpen());
  for (int key : {kFileVulkanTester, kFileDumpPreviewBackendFrames, kFileDumpPreviewOverlayFrames,
                  kFileDumpQuickExportOpenGL, kFileDumpQuickExportVulkan, kFileDumpQuickExportCPU})
    if (QAction* entry = action(key)) {
      entry->setEnabled(false);
      // Clears a check mark left on one of the two dump entries; on the entries that are not
      // checkable it has no effect.
      entry->setChecked(false);
      entry->setToolTip(tr("Not available in this build."));
    }
  // Export and the canvas follow the document, whatever the bulk state.
  const bool canExport = HMHostConfig::sharedInstance()->supportsExport() && fController->canExport();
  for (int key : {kFileExport, kFileQuickExport})
    if (QAction* entry = action(key)) entry->setEnabled(canExport);
  // The canvas entries need an exportable document too, but not the edition's export support, and
  // they are off while the host shows its apply and cancel buttons.
  for (int key : {kFileNewCanvas, kFileCanvasSize})
    if (QAction* entry = action(key)) entry->setEnabled(fController->canExport() && !fController->applyMode());
  // Must follow the bulk step, which has also switched the entries of this submenu.
  validateFileExportWithPresetSubMenu();
  std::vector<std::string> presets;
  bool background = false;
  // Needs stored settings of an earlier export besides the right to export. Only the returned
  // answer counts here; the two filled variables are not used further, and the manager is not
  // asked at all when canExport is false.
  if (QAction* previous = action(kFileExportWithPrevious))
    previous->setEnabled(canExport && HMExportMgr::sharedInstance()->previousSettings(presets, background));
}

// Called by validateFileMenu and also when the submenu itself opens. The entries have no keys in
// fActions, so they are reached through the submenu's own list.
void PCMenuView::validateFileExportWithPresetSubMenu() {
  QMenu* presets = menu(kExportWithPresetMenu);
  if (!presets || !HMHostConfig::sharedInstance()->supportsPresets()) return;
  const bool enabled = HMHostConfig::sharedInstance()->supportsExport() && fController->canExport();
  presets->setEnabled(enabled);
  presets->menuAction()->setEnabled(enabled);
  for (QAction* entry : presets->actions()) entry->setEnabled(enabled);
}

void PCMenuView::buildSettingsMenu() {
  // The shared settings menu over the module's context, then the edit module's own entry.
  QMenu* settings = HMSettingsMenu::create(fMenuController->ndMenuContext());
  // Entered by hand because the shared code makes this menu; destroyMenus finds it here and
  // deletes it like the others.
  fMenus[kSettingsMenu] = settings;
  if (HMHostConfig::sharedInstance()->supportsSaveSettings()) {
    PCController* c = fController;
    settings->addSeparator();
    addItem(settings, kSettingsSave, QVMenuText::kSettingsMenuSaveSettings, QVKeySequence::kSaveSettings(),
            [c] { c->saveBackup(); });
    // Nested on purpose or not, the effect is that New Snapshot appears only where saving settings
    // is supported as well.
    if (HMHostConfig::sharedInstance()->supportsUserSnapshot())
      addItem(settings, kSettingsNewSnapshot, QVMenuText::kSettingsMenuNewSnapshot, QVKeySequence::kNewSnapshot(),
              [c] { c->newUserSnapshot(); });
  }
  // Leaves the method early, so an entry that does not depend on presets has to be added above
  // this line.
  if (!HMHostConfig::sharedInstance()->supportsPresets()) return;
  settings->addSeparator();
  QMenu* presets = settings->addMenu(tr("Apply Preset"));
  fMenus[kApplyPresetMenu] = presets;
  // This link and the next are not in fConnections: they last as long as the menus themselves, so
  // the submenu's state and content are renewed on opening whether or not the validators are
  // connected.
  connect(settings, &QMenu::aboutToShow, this,
          [this, presets] { presets->menuAction()->setEnabled(fController->canApplyPreset()); });
  connect(presets, &QMenu::aboutToShow, this, [this, presets] { fillApplyPresetMenu(presets); });
}

// Rebuilds the list at every opening, so presets added or removed since the last one are taken
// into account. Without a service the list stays empty and the single disabled entry is shown.
void PCMenuView::fillApplyPresetMenu(QMenu* presets) {
  presets->clear();
  PCController* c = fController;
  QList<QVNDPresetWrapper*> stored;
  // The develop presets alone (the service keeps other readers' records beside them).
  if (QVNDService* service = QVNDService::sharedInstance())
    PC_LOG_FAILURE(service->getPresetsCopy(HMConstants::currentNDESettingsKey(), stored));
  const bool enabled = c->canApplyPreset();
  for (QVNDPresetWrapper* preset : stored) {
    const QString id = preset->uuid();
    // A preset without a name is listed under its uuid, so no entry is blank.
    QAction* entry = presets->addAction(preset->name().isEmpty() ? id : preset->name());
    entry->setEnabled(enabled);
    // The handler carries its own copy of the id, because the wrapper is released right after and
    // must not be used when the entry is chosen.
    connect(entry, &QAction::triggered, this, [c, id] { c->applyPreset(id); });
    preset->Release();
  }
  // Tests only whether the list has elements; the wrappers in it have been released and may no
  // longer be read.
  if (stored.isEmpty()) presets->addAction(tr("No Presets"))->setEnabled(false);
}

// The shared menu's items are found by their own ids, not by action keys: 49 here means the
// QVNDMenuItemId of that value, while the module's own Save entry is reached with
// action(kSettingsSave).
QAction* PCMenuView::settingsItem(int item) const {
  return HMSettingsMenu::entry(menu(kSettingsMenu), QVNDMenuItemId(item));
}
