// The edit module's File and Settings menus: print, quit and the developer's dumps; the copy,
// paste, sync and resets of the open photo's settings and the save of its settings.
#include <QAction>

#include "HMHostConfig.h"
#include "PCConfig.h"
#include "PCController.h"
#include "PCMenuView.h"
#include "QVKeySequence.h"
#include "QVMenuText.h"

void PCMenuView::buildFileMenu() {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  QMenu* file = makeMenu(kFileMenu, QVMenuText::kFileMenu);
  PCController* c = fController;
  if (config->supportsPrinting()) {
    addItem(file, kFilePrint, QVMenuText::kFileMenuPrint, QVKeySequence::kPrint(), [c] { c->onPrint(); });
    file->addSeparator();
  }
  if (PCConfig::sDebugUI) {
    addItem(file, kFileSaveSettingsToFile, tr("Save Settings to file..."), QKeySequence(),
            [c] { c->saveSettingsToFile(); });
    file->addSeparator();
  }
  addItem(file, kFileExit, QVMenuText::kFileMenuExit, QVKeySequence::kExit(), [c] { c->onQuit(); });
}

void PCMenuView::validateFileMenu() {
  setAllActionsEnabled(menu(kFileMenu), fController->menusEnabled());
  // The dump needs a document to take the settings of.
  if (QAction* dump = action(kFileSaveSettingsToFile)) dump->setEnabled(documentOpen());
}

void PCMenuView::buildSettingsMenu() {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  QMenu* settings = makeMenu(kSettingsMenu, QVMenuText::kSettingsMenu);
  PCController* c = fController;
  if (config->supportsCopyPasteSettings()) {
    addItem(settings, kSettingsCopy, QVMenuText::kSettingsMenuCopySettings, QVKeySequence::kCopySettings(),
            [c] { c->copyPhotoSettings(); });
    addItem(settings, kSettingsPaste, QVMenuText::kSettingsMenuPasteSettings, QVKeySequence::kPasteSettings(),
            [c] { c->pastePhotoSettings(); });
  }
  if (config->supportsSyncSettings()) {
    addItem(settings, kSettingsSync, QVMenuText::kSettingsMenuSyncSettings, QKeySequence(),
            [c] { c->syncPhotoSettingsImpl(false); });
    addItem(settings, kSettingsSyncAll, QVMenuText::kSettingsMenuSyncAllSettings, QKeySequence(),
            [c] { c->syncPhotoSettingsImpl(true); });
  }
  if (!settings->isEmpty()) settings->addSeparator();
  addItem(settings, kSettingsResetAll, QVMenuText::kSettingsMenuResetAllSettings, QKeySequence(),
          [c] { c->resetAll(); });
  struct Reset {
    int key;
    const QString& text;
    bool offered;
    void (PCController::*run)();
  };
  const Reset resets[] = {
      {kSettingsResetDevelop, QVMenuText::kSettingsMenuResetDevelopSettings, config->supportsResetDevelopSettings(),
       &PCController::resetDevelop},
      {kSettingsResetEffects, QVMenuText::kSettingsMenuEffectsSettings, config->supportsResetEffectsSettings(),
       &PCController::resetEffects},
      {kSettingsResetPortrait, QVMenuText::kSettingsMenuPortraitAISettings, config->supportsPortraitSettings(),
       &PCController::resetPortrait},
      {kSettingsResetSky, QVMenuText::kSettingsMenuSkySettings, config->supportsSkySettings(), &PCController::resetSky},
      {kSettingsResetLocal, QVMenuText::kSettingsMenuResetLocalAdjustments,
       config->supportsLocalAdjustmentsSettings(), &PCController::resetLocalAdjustments},
      {kSettingsResetRetouch, QVMenuText::kSettingsMenuAllRetouchingTools, config->supportsRetouchSettings(),
       &PCController::resetRetouch},
      {kSettingsResetCrop, QVMenuText::kSettingsMenuResetCrop, config->supportsCropTool(), &PCController::resetCrop},
  };
  for (const Reset& r : resets) {
    if (!r.offered) continue;
    auto run = r.run;
    addItem(settings, r.key, r.text, QKeySequence(), [c, run] { (c->*run)(); });
  }
  if (config->supportsSaveSettings()) {
    settings->addSeparator();
    addItem(settings, kSettingsSave, QVMenuText::kSettingsMenuSaveSettings, QVKeySequence::kSaveSettings(),
            [c] { c->saveBackup(); });
  }
}

void PCMenuView::validateSettingsMenu() {
  const bool open = documentOpen() && fController->menusEnabled();
  for (int key = kSettingsCopy; key <= kSettingsResetCrop; ++key)
    if (QAction* entry = action(key)) entry->setEnabled(open);
  if (QAction* paste = action(kSettingsPaste)) paste->setEnabled(open && fController->canPastePhotoSettings());
  // Sync carries the open photo's settings to the filmstrip's other photos.
  for (int key : {kSettingsSync, kSettingsSyncAll})
    if (QAction* sync = action(key)) sync->setEnabled(open && fController->moreThanOnePhoto());
}
