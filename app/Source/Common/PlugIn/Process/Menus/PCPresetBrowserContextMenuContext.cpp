// The edit module's context of the preset browser's own context menu.
#include "PCPresetBrowserContextMenuContext.h"

#include <QUndoCommand>

#include "IQVPreferences.h"
#include "KTZHost.h"
#include "PCController.h"
#include "QVLog.h"
#include "QVQtPath.h"

// Serves the preset browser's own menu, from the moment the constructor installs this object in
// the browser until the destructor removes it. The preset to act on arrives as an argument of each
// callback, and is passed to the edit controller. The callbacks copy the controller pointer and
// not this object, so they do not depend on the context staying alive, but the controller must
// outlive them.
PCPresetBrowserContextMenuContext::PCPresetBrowserContextMenuContext(PCController* controller,
                                                                     ZarvoPresetBrowser* browser, PushUndo pushUndo)
    : fController(controller), fBrowser(browser), fPushUndo(std::move(pushUndo)) {
  if (fBrowser) {
    fBrowser->prepareMenuContext();
    fBrowser->setMenuContext(this);
  }
}

// Keeps the browser from holding a pointer to a destroyed context. If the browser went first, the
// QPointer has turned null and there is nothing to remove.
PCPresetBrowserContextMenuContext::~PCPresetBrowserContextMenuContext() {
  if (fBrowser) fBrowser->removeMenuContext(this);
}

QWidget* PCPresetBrowserContextMenuContext::parent() {
  KTZHost* host = fController ? fController->host() : nullptr;
  return host ? host->hostWindow() : nullptr;
}

void PCPresetBrowserContextMenuContext::pushUndoCommand(QUndoCommand* command) {
  // Handed over: without a push it is kept nowhere.
  if (fPushUndo)
    fPushUndo(command);
  else
    delete command;
}

IQVPreferences* PCPresetBrowserContextMenuContext::makePreferences() {
  KTZHost* host = fController ? fController->host() : nullptr;
  IQVPreferences* preferences = host ? host->getSharedPreferences() : nullptr;
  // Taken for the caller, whose later Release balances this reference and not one held by the
  // host.
  if (preferences) preferences->AddRef();
  return preferences;
}

IQVPresetBrowserMenuContext::PresetCallback PCPresetBrowserContextMenuContext::updatePresetCallback() {
  PCController* controller = fController;
  return [controller](const QString& preset) {
    if (controller) controller->updateCurrentPreset(preset);
  };
}

IQVPresetBrowserMenuContext::PresetCallback PCPresetBrowserContextMenuContext::usePresetCallback() {
  PCController* controller = fController;
  return [controller](const QString& preset) {
    if (controller) controller->PresetChanged(preset, PCController::kPresetChangedApply);
  };
}

IQVPresetBrowserMenuContext::PresetCallback PCPresetBrowserContextMenuContext::insertPresetCallback() {
  // Availability is decided when the callback is asked for, not when it runs; an empty callback
  // stands for "not available". Past this line the controller is known to exist, so the callback
  // does not test it again.
  if (!fController || !fController->isInsertPresetContextMenuAvailable()) return {};
  PCController* controller = fController;
  return [controller](const QString& preset) { controller->PresetChanged(preset, PCController::kPresetChangedInsert); };
}

IQVPresetBrowserMenuContext::Callback PCPresetBrowserContextMenuContext::importPresetCallback() {
  PCController* controller = fController;
  return [controller] {
    if (KTZHost* host = controller ? controller->host() : nullptr) host->importPresets();
  };
}

IQVPresetBrowserMenuContext::ExportCategoryCallback PCPresetBrowserContextMenuContext::exportPresetCategoryCallback() {
  PCController* controller = fController;
  return [controller](const QString& category, const QString& destination) {
    KTZHost* host = controller ? controller->host() : nullptr;
    if (!host) return;
    // The callback returns nothing, so the log is the only trace of a failed export. Codes 0 and
    // 1007 are not logged.
    if (const int err = host->exportPresetCategory(category.toStdString(), QVQtPath(destination));
        err != 0 && err != 1007)
      QVLogEvent(err, __FILE__, __LINE__);
  };
}
