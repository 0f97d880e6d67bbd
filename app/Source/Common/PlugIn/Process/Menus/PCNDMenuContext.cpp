// The edit module's context of the shared settings menus: what it answers and the commands it
// runs on the open photo.
#include "PCNDMenuContext.h"

#include <QUndoCommand>

#include "HMHostConfig.h"
#include "HMSettingsWrapper.h"
#include "KTZHost.h"
#include "KTZPresetBrowser.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCMenuController.h"
#include "QVExploreService.h"
#include "QVLog.h"

// Answers the shared settings menus for the edit module and turns their items into calls on the
// edit controller. Photo queries take the filmstrip's keys through the explore service to ids, and
// item states are written into the map the menus pass in. The command callbacks hold no context of
// their own: each is given one when it runs and finds the controller through getPCController,
// whose cast yields null for a context of another class. A missing controller therefore means an
// empty answer or a command that does nothing.
PCController* PCNDMenuContext::getPCController(IQVNDPluginMenuContext* context) {
  auto* mine = dynamic_cast<PCNDMenuContext*>(context);
  return mine ? mine->controller() : nullptr;
}

// Looked up at each call and not kept, so the answer follows what the menu controller holds at
// that moment. Callers have to allow for null.
PCController* PCNDMenuContext::controller() const { return fMenuController ? fMenuController->controller() : nullptr; }

// Takes two lookups for each key, key to path and path to id, and skips the second when the first
// fails. Ids found before a failure are still returned, so the list can be shorter than the keys:
// with three keys and a failure at the second, one id comes back. Duplicate keys give duplicate
// ids.
QList<QString> PCNDMenuContext::guidsOf(const QList<QVExploreKey>& keys) {
  QList<QString> guids;
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) {
    QV_LOG_EVENT(1016);
    return guids;
  }
  for (const QVExploreKey& key : keys) {
    QVQtPath path;
    QString guid;
    int rc = service->pathFromKey(key, &path);
    if (rc == 0) rc = service->guidFromPath(path, &guid);
    if (rc != 0) {
      if (rc != 1007) QV_LOG_EVENT(rc);
      break;
    }
    guids << guid;
  }
  return guids;
}

// The strip may fill the selected keys and still have no valid current one. That also counts as
// false, and both callers then drop the selected keys.
bool PCNDMenuContext::selection(QVExploreKey& current, QList<QVExploreKey>& selected) const {
  PCController* c = controller();
  KTZFilmstrip* strip = c && c->host() ? c->host()->filmstrip() : nullptr;
  if (!strip) {
    QV_LOG_EVENT(1016);
    return false;
  }
  strip->selectionKeys(current, selected);
  return current.isValid();
}

QList<QString> PCNDMenuContext::photos() {
  QVExploreKey current;
  QList<QVExploreKey> selected;
  if (!selection(current, selected)) return {};
  // The open photo first, then the selection in its order (the open photo may stand twice).
  selected.prepend(current);
  // With the open photo first, a failed lookup of it empties the whole answer, even if the
  // selected photos could be found. With A open and B, A selected, the result is A, B, A.
  return guidsOf(selected);
}

QString PCNDMenuContext::mostSelectedPhoto() {
  QVExploreKey current;
  QList<QVExploreKey> selected;
  if (!selection(current, selected)) return {};
  // A list of one key reuses the same lookup and its logging. A failure shows as an empty list,
  // which has to be tested before first(), since Qt requires a non-empty list there.
  const QList<QString> guid = guidsOf({current});
  return guid.isEmpty() ? QString() : guid.first();
}

QWidget* PCNDMenuContext::parent() {
  PCController* c = controller();
  return c && c->host() ? c->host()->hostWindow() : nullptr;
}

// The command belongs to this method from the call on: it goes to the undo stack, or is deleted
// when there is no controller or no stack. The caller must not use or delete it afterwards.
void PCNDMenuContext::pushUndoCommand(QUndoCommand* command) {
  PCController* c = controller();
  if (KTZUndoStack* stack = c ? c->undoStack() : nullptr)
    stack->push(command);
  else
    delete command;
}

// The settings store's shared adapter: the caller's Release leaves it in place.
IQVPreferences* PCNDMenuContext::makePreferences() { return HMSettingsWrapper::sharedInstance(); }

void PCNDMenuContext::menuItemEnabledState(NDMenuItemStatusMap& items) {
  PCController* c = controller();
  // All three must hold: a controller, its user interface up and a document controller. Otherwise
  // each item is switched off and the controller's own rules are not asked.
  const bool open = c && c->uiUp() && c->docCtrlr();
  if (!open) {
    for (NDMenuItemStatus* status : items)
      if (status) status->state = 0;
    return;
  }
  // Items without a rule of the controller's follow the menus.
  for (NDMenuItemStatus* status : items)
    if (status) status->state = c->menusEnabled() ? 1 : 0;
  // Comes last so that what the controller writes for an item replaces the general value set just
  // above. Run earlier, its rules would be overwritten by the loop.
  c->menuItemEnabledState(items);
}

// Visibility goes into the same state field that menuItemEnabledState uses, so one map can hold
// only one of the two answers at a time. Three reset items depend on the host configuration and
// any other key is shown: without portrait support the portrait reset gets 0, while a key not
// listed gets 1.
void PCNDMenuContext::menuItemVisibleState(NDMenuItemStatusMap& items) {
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (!it.value()) continue;
    bool shown = true;
    switch (it.key()) {
      case kQVNDMenuItemResetDevelop:
        shown = config->supportsDevelopMenu();
        break;
      case kQVNDMenuItemResetPortrait:
        shown = config->supportsPortraitMenu();
        break;
      case kQVNDMenuItemResetText:
        shown = config->supportsTextMenu();
        break;
      default:
        break;
    }
    it.value()->state = shown ? 1 : 0;
  }
}

namespace {
// A callback running one edit controller command when the context has a controller.
template <typename Command>
IQVNDPluginMenuContext::Callback OnController(Command command) {
  // The command is copied into the callback, so it stays usable after the method that made it has
  // returned. The controller is looked up when the callback runs, not when the menu is built.
  return [command](IQVNDPluginMenuContext* context) {
    if (PCController* c = PCNDMenuContext::getPCController(context)) command(*c);
  };
}
}  // namespace

IQVNDPluginMenuContext::Callback PCNDMenuContext::createVersionCallback() {
  return OnController([](PCController& c) { c.createPhotoVersion(); });
}
IQVNDPluginMenuContext::Callback PCNDMenuContext::saveSettingsAsPresetCallback() {
  return OnController([](PCController& c) { c.savePhotoSettingsAsPreset(); });
}
IQVNDPluginMenuContext::Callback PCNDMenuContext::resetAllCallback() {
  return OnController([](PCController& c) { c.resetAll(); });
}
IQVNDPluginMenuContext::Callback PCNDMenuContext::resetDevelopCallback() {
  return OnController([](PCController& c) { c.resetDevelop(); });
}
IQVNDPluginMenuContext::Callback PCNDMenuContext::resetEffectsCallback() {
  return OnController([](PCController& c) { c.resetEffects(); });
}
IQVNDPluginMenuContext::Callback PCNDMenuContext::resetSkyCallback() {
  return OnController([](PCController& c) { c.resetSky(); });
}
IQVNDPluginMenuContext::Callback PCNDMenuContext::resetPortraitCallback() {
  return OnController([](PCController& c) { c.resetPortrait(); });
}
IQVNDPluginMenuContext::Callback PCNDMenuContext::resetRetouchCallback() {
  return OnController([](PCController& c) { c.resetRetouch(); });
}
IQVNDPluginMenuContext::Callback PCNDMenuContext::resetLocalAdjustmentsCallback() {
  return OnController([](PCController& c) { c.resetLocalAdjustments(); });
}
IQVNDPluginMenuContext::Callback PCNDMenuContext::resetLiquifyCallback() {
  return OnController([](PCController& c) { c.resetLiquify(); });
}
IQVNDPluginMenuContext::Callback PCNDMenuContext::resetCropCallback() {
  return OnController([](PCController& c) { c.resetCrop(); });
}
IQVNDPluginMenuContext::Callback PCNDMenuContext::resetTextCallback() {
  return OnController([](PCController& c) { c.resetText(); });
}
IQVNDPluginMenuContext::Callback PCNDMenuContext::copySettingsCallback() {
  return OnController([](PCController& c) { c.copyPhotoSettings(); });
}
IQVNDPluginMenuContext::Callback PCNDMenuContext::pasteSettingsCallback() {
  return OnController([](PCController& c) { c.pastePhotoSettings(); });
}
IQVNDPluginMenuContext::Callback PCNDMenuContext::pastePreviousSettingsCallback() {
  return OnController([](PCController& c) { c.pastePhotoSettingsFromPrevious(); });
}
// Shares its controller method with syncAllSettingsCallback; only the flag differs, false here and
// true there.
IQVNDPluginMenuContext::Callback PCNDMenuContext::syncSettingsCallback() {
  return OnController([](PCController& c) { c.syncPhotoSettingsImpl(false); });
}
IQVNDPluginMenuContext::Callback PCNDMenuContext::syncAllSettingsCallback() {
  return OnController([](PCController& c) { c.syncPhotoSettingsImpl(true); });
}

QString PCNDMenuContext::selectedPreset() {
  PCController* c = controller();
  return c ? c->selectedPreset() : QString();
}

IQVNDPluginMenuContext::Callback PCNDMenuContext::applyPresetCallback() {
  return [](IQVNDPluginMenuContext* context) {
    PCController* c = PCNDMenuContext::getPCController(context);
    // The preset is read when the callback runs, so a selection changed since the menu was built
    // is the one applied.
    const QString preset = c ? c->selectedPreset() : QString();
    // A preset that is not empty can only have come from a controller, so this test also guards
    // the use of c.
    if (!preset.isEmpty()) c->PresetChanged(preset, PCController::kPresetChangedApply);
  };
}
IQVNDPluginMenuContext::Callback PCNDMenuContext::updateWithCurrentSettingsCallback() {
  return OnController([](PCController& c) { c.updateCurrentPreset(QString()); });
}
// Deleting goes through the host's preset browser, not the controller, and acts on that browser's
// selection. Without a host or a browser nothing happens.
IQVNDPluginMenuContext::Callback PCNDMenuContext::deletePresetCallback() {
  return OnController([](PCController& c) {
    if (KTZPresetBrowser* browser = c.host() ? c.host()->presetBrowser() : nullptr) browser->deleteSelectedPreset();
  });
}
IQVNDPluginMenuContext::Callback PCNDMenuContext::renamePresetCallback() {
  return OnController([](PCController& c) {
    if (KTZPresetBrowser* browser = c.host() ? c.host()->presetBrowser() : nullptr) browser->renameSelectedPreset();
  });
}
// Needs only the host, unlike delete and rename, which need its preset browser as well.
IQVNDPluginMenuContext::Callback PCNDMenuContext::importPresetCallback() {
  return OnController([](PCController& c) {
    if (KTZHost* host = c.host()) host->importPresets();
  });
}
