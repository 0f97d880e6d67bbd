// The browser's context of the edit-settings menus: what it answers and the commands it runs.
#include "BRNDMenuContext.h"

#include <QFileDialog>

#include "BRController.h"
#include "BRGridController.h"
#include "BRPlugin.h"
#include "HMHostConfig.h"
#include "HMImportPresetCmd.h"
#include "HMSettingsWrapper.h"
#include "KTZHost.h"
#include "KTZPluginInterface.h"
#include "PCNDProgressProvider.h"
#include "PCUndoCmdResetPhotoSettings.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "ZarvoMainWindow.h"

// Connects the shared edit-settings menus to the browser: questions about photos, presets and item
// states are answered from the controller, the grid and the host configuration, and each command
// is handed out as a callback. A callback does not hold on to this object; it receives the context
// when it runs, casts it back to this class and does nothing if the cast or the controller is
// missing. The hook defined here replaces the import's file dialog when it is set.
std::function<QStringList(const QString&)> BRNDMenuContext::sChoosePresetFilesHook;

// Gives an empty list without a controller. Codes 0 and 1007 pass silently and others are logged,
// but in each case the list is returned with whatever the controller put in it.
QList<QString> BRNDMenuContext::photos() {
  QStringList guids;
  if (!fController) return guids;
  const int rc = fController->selectionGuids(guids, true);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  return guids;
}

// Goes from the grid's key to the photo's guid through the explore service. An empty string means
// no photo: no grid or service, no valid key, or a failed lookup.
QString BRNDMenuContext::mostSelectedPhoto() {
  BRGridController* grid = fController ? fController->gridController() : nullptr;
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!grid || !service) return QString();
  const QVExploreKey key = grid->mostSelectedKey();
  if (!key.isValid()) return QString();
  QString guid;
  const int rc = service->guidForKey(key, &guid);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  // The guid is used only on code 0. With 1007, which is not logged, the result is still empty
  // even if the service wrote something to guid.
  return rc == 0 ? guid : QString();
}

QWidget* BRNDMenuContext::parent() { return ZarvoMainWindow::activeWindow(); }

// Takes over the command, so the caller must not use it afterwards. Without a plugin there is no
// history to hold it, and it is deleted here without being run.
void BRNDMenuContext::pushUndoCommand(QUndoCommand* command) {
  if (BRPlugin* plugin = BRPlugin::sharedInstance())
    plugin->pushUndoAction(command);
  else
    delete command;
}

// Allocates a new provider on each call, unlike makePreferences, which hands out one shared
// object. Without a controller it gets a null window.
IQVNDProgressProvider* BRNDMenuContext::makeProgressProvider() {
  return new PCNDProgressProvider(fController ? fController->hostWindow() : nullptr);
}

// The settings store's shared adapter: the caller's Release leaves it in place.
IQVPreferences* BRNDMenuContext::makePreferences() { return HMSettingsWrapper::sharedInstance(); }

QString BRNDMenuContext::selectedPreset() { return fController ? fController->selectedPreset() : QString(); }

void BRNDMenuContext::menuItemEnabledState(NDMenuItemStatusMap& items) {
  // The controller fills records of its own; only their state words reach the menu's records.
  KTZMenuItemStateMap mine;
  // One temporary record per menu item, even where the menu's own record is null, so the
  // controller sees every key it is asked about.
  for (auto it = items.begin(); it != items.end(); ++it) mine.insert(it.key(), new KTZMenuItemStatus());
  // Without a controller this is skipped, and the default value of a fresh record's enabled flag
  // decides each state.
  if (fController) fController->ndeMenuItemEnabledState(mine);
  for (auto it = mine.begin(); it != mine.end(); ++it) {
    // The lookup gives null for a key the menu lacks or holds without a record; such a state is
    // dropped, but the temporary record is still deleted below.
    if (NDMenuItemStatus* status = items.value(it.key())) status->state = it.value()->enabled ? 1 : 0;
    delete it.value();
  }
}

// Only the four reset items named in the switch depend on the configuration; all others are shown.
// Without a configuration those four are hidden. For example, a host with the develop menu but no
// text menu gives state 1 for reset develop and 0 for reset text.
void BRNDMenuContext::menuItemVisibleState(NDMenuItemStatusMap& items) {
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  const bool develop = config && config->supportsDevelopMenu();
  const bool portrait = config && config->supportsPortraitMenu();
  const bool text = config && config->supportsTextMenu();
  const bool liquify = config && config->supportsLiquifyMenu();
  for (auto it = items.begin(); it != items.end(); ++it) {
    // A key may come without a record; there is nowhere to write its state.
    if (!it.value()) continue;
    bool shown = true;
    switch (it.key()) {
      case kQVNDMenuItemResetDevelop:
        shown = develop;
        break;
      case kQVNDMenuItemResetPortrait:
        shown = portrait;
        break;
      case kQVNDMenuItemResetLiquify:
        shown = liquify;
        break;
      case kQVNDMenuItemResetText:
        shown = text;
        break;
      default:
        break;
    }
    it.value()->state = shown ? 1 : 0;
  }
}

// Shared by all the reset callbacks below, which differ only in the kind. Just that number is
// captured, so the callback stays usable after this context is gone, as long as it is called with
// a live one.
IQVNDPluginMenuContext::Callback BRNDMenuContext::resetCallback(int kind) {
  return [kind](IQVNDPluginMenuContext* context) {
    // The cast gives null for a null context or one of another class, and the command is then
    // skipped.
    auto* mine = dynamic_cast<BRNDMenuContext*>(context);
    if (mine && mine->controller()) mine->controller()->resetPhotoSettings(kind);
  };
}

IQVNDPluginMenuContext::Callback BRNDMenuContext::resetAllCallback() { return resetCallback(kPCResetAll); }
IQVNDPluginMenuContext::Callback BRNDMenuContext::resetDevelopCallback() { return resetCallback(kPCResetDevelop); }
IQVNDPluginMenuContext::Callback BRNDMenuContext::resetEffectsCallback() { return resetCallback(kPCResetEffects); }
IQVNDPluginMenuContext::Callback BRNDMenuContext::resetSkyCallback() { return resetCallback(kPCResetSky); }
IQVNDPluginMenuContext::Callback BRNDMenuContext::resetPortraitCallback() { return resetCallback(kPCResetPortrait); }
IQVNDPluginMenuContext::Callback BRNDMenuContext::resetRetouchCallback() { return resetCallback(kPCResetRetouch); }
IQVNDPluginMenuContext::Callback BRNDMenuContext::resetLocalAdjustmentsCallback() {
  return resetCallback(kPCResetLocalAdjustments);
}
IQVNDPluginMenuContext::Callback BRNDMenuContext::resetLiquifyCallback() { return resetCallback(kPCResetLiquify); }
IQVNDPluginMenuContext::Callback BRNDMenuContext::resetCropCallback() { return resetCallback(kPCResetCrop); }
IQVNDPluginMenuContext::Callback BRNDMenuContext::resetTextCallback() { return resetCallback(kPCResetText); }

namespace {
// A callback running one controller command when the context has a controller.
template <typename Command>
IQVNDPluginMenuContext::Callback onController(Command command) {
  // The command is copied into the callback, so the short lambdas passed in below need not outlive
  // the call. They receive the controller by reference and need no null test of their own.
  return [command](IQVNDPluginMenuContext* context) {
    auto* mine = dynamic_cast<BRNDMenuContext*>(context);
    if (mine && mine->controller()) command(*mine->controller());
  };
}
}  // namespace

IQVNDPluginMenuContext::Callback BRNDMenuContext::copySettingsCallback() {
  return onController([](BRController& c) { c.copyPhotoSettings(); });
}
IQVNDPluginMenuContext::Callback BRNDMenuContext::pasteSettingsCallback() {
  return onController([](BRController& c) { c.pastePhotoSettings(); });
}
IQVNDPluginMenuContext::Callback BRNDMenuContext::syncSettingsCallback() {
  // Same controller method as syncAllSettingsCallback; only the flag differs, false here and true
  // there.
  return onController([](BRController& c) { c.syncPhotoSettingsImpl(false); });
}
IQVNDPluginMenuContext::Callback BRNDMenuContext::syncAllSettingsCallback() {
  return onController([](BRController& c) { c.syncPhotoSettingsImpl(true); });
}
IQVNDPluginMenuContext::Callback BRNDMenuContext::createVersionCallback() {
  return onController([](BRController& c) { c.createPhotoVersionFromBrowse(); });
}

IQVNDPluginMenuContext::Callback BRNDMenuContext::updateWithCurrentSettingsCallback() {
  return onController([](BRController& c) { c.updatePresetWithCurrentSettings(QString()); });
}
IQVNDPluginMenuContext::Callback BRNDMenuContext::deletePresetCallback() {
  return onController([](BRController& c) { c.deleteSelectedPreset(); });
}

// One file dialog offers the raw-edit and resize presets and the older effects files together
// (import kind 2); the command runs at once, outside the history.
IQVNDPluginMenuContext::Callback BRNDMenuContext::importPresetCallback() {
  return onController([](BRController& c) {
    const QString filter = QObject::tr("Presets (*.xmp *.lrtemplate *.zrsp *.zfx)");
    // The hook is read when the item is chosen, not when the callback is made, so setting it later
    // still takes effect.
    const QStringList files =
        sChoosePresetFilesHook
            ? sChoosePresetFilesHook(filter)
            : QFileDialog::getOpenFileNames(c.hostWindow(), QObject::tr("Import Presets"), QString(), filter);
    // Covers a cancelled dialog as well as a hook that answers with no files; no command is
    // created.
    if (files.isEmpty()) return;
    QList<QVQtPath> paths;
    for (const QString& file : files) paths << QVQtPath(file);
    // Lives on the stack and ends with this callback, so it must not be passed to pushUndoCommand,
    // which takes ownership. The mode has to be set before redo, which does the import.
    HMImportPresetCmd command(paths);
    command.setImportMode(2);
    command.redo();
  });
}
