// The browse module's slots of its menus: the history's undo and redo, deselecting, the
// auto-advance switch, and the menu entries the module carries.
#include "BRController.h"
#include "BRMenuController.h"
#include "BRPlugin.h"
#include "HMSettings.h"

void BRPlugin::onUndoMenuSlot() {
  // A step still being taken is not undone, nor the one before it: Qt's stack would undo the
  // older step under the running one and then keep the new step as if nothing had been asked.
  if (mUndoStack.pushing()) return;
  if (mUndoStack.canUndo()) mUndoStack.undo();
  if (BRController* controller = browseController())
    if (BRMenuController* menus = controller->menuController()) menus->onUndoOrRedo();
}

void BRPlugin::onRedoMenuSlot() {
  if (mUndoStack.pushing()) return;
  if (mUndoStack.canRedo()) mUndoStack.redo();
  if (BRController* controller = browseController())
    if (BRMenuController* menus = controller->menuController()) menus->onUndoOrRedo();
}

void BRPlugin::onDeselectItem(BRController* controller) {
  if (!controller) controller = browseController();
  if (controller) controller->selectNone();
}

void BRPlugin::rotate90CW() {
  if (BRController* controller = browseController()) controller->rotateSelection(QVCoreRotateDirection(2));
}

void BRPlugin::rotate90CCW() {
  if (BRController* controller = browseController()) controller->rotateSelection(QVCoreRotateDirection(3));
}

void BRPlugin::onAutoAdvanceChangedSlot() {
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setBrowseDoAutoAdvance(!settings->browseDoAutoAdvance());
}

void BRPlugin::menuItemEnabledState(KTZMenuItemStateMap& items) {
  const bool browsing = browseController() != nullptr;
  for (int id : {34, 35, 36}) {
    KTZMenuItemStatus* status = items.value(id);
    if (status) status->enabled = browsing;
  }
}
