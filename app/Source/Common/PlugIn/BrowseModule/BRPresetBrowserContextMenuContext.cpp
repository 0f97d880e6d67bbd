// The browser's context of the preset browser's own context menu.
#include "BRPresetBrowserContextMenuContext.h"

#include <QUndoCommand>
#include "BRController.h"

#include "HMSettingsWrapper.h"
#include "ZarvoMainWindow.h"

// Connects a preset browser's menu to the browse controller for as long as this object lives. The
// constructor prepares the browser and then installs this object in it, and the destructor takes
// it out again. Menu actions reach the controller through the callbacks handed out here, while
// undo commands go to the function given at construction.
BRPresetBrowserContextMenuContext::BRPresetBrowserContextMenuContext(BRController* controller,
                                                                     ZarvoPresetBrowser* browser, PushUndo pushUndo)
    : fController(controller), fBrowser(browser), fPushUndo(std::move(pushUndo)) {
  if (fBrowser) {
    fBrowser->prepareMenuContext();
    fBrowser->setMenuContext(this);
  }
}

BRPresetBrowserContextMenuContext::~BRPresetBrowserContextMenuContext() {
  // The QPointer reads as null once the browser is destroyed, so either object may go first.
  if (fBrowser) fBrowser->removeMenuContext(this);
  fPushUndo = nullptr;
}

QWidget* BRPresetBrowserContextMenuContext::parent() { return ZarvoMainWindow::activeWindow(); }

void BRPresetBrowserContextMenuContext::pushUndoCommand(QUndoCommand* command) {
  // The command was handed over: without a push it is not kept.
  if (fPushUndo)
    fPushUndo(command);
  else
    delete command;
}

// The settings store's shared adapter: the caller's Release leaves it in place.
IQVPreferences* BRPresetBrowserContextMenuContext::makePreferences() { return HMSettingsWrapper::sharedInstance(); }

bool BRPresetBrowserContextMenuContext::menuItemEnabledState(const QString& itemName) {
  // Only the update item depends on the selection; other names are reported as enabled.
  if (itemName == QLatin1String(kUpdatePreset)) return fController && fController->mostSelectedPhotoHasSettings();
  return true;
}

IQVPresetBrowserMenuContext::PresetCallback BRPresetBrowserContextMenuContext::usePresetCallback() {
  // The callbacks here capture a copy of the controller pointer rather than this, so they stay
  // callable after the context is gone, but not after the controller is.
  BRController* controller = fController;
  return [controller](const QString& preset) {
    if (controller) controller->applyPreset(preset);
  };
}

IQVPresetBrowserMenuContext::PresetCallback BRPresetBrowserContextMenuContext::updatePresetCallback() {
  BRController* controller = fController;
  return [controller](const QString& preset) {
    if (controller) controller->updatePresetWithCurrentSettings(preset);
  };
}

IQVPresetBrowserMenuContext::CategoryCallback BRPresetBrowserContextMenuContext::setPresetCategoryPreviewCallback() {
  BRController* controller = fController;
  return [controller](const QString& category) {
    if (controller) controller->setPresetCategoryPreview(category);
  };
}
