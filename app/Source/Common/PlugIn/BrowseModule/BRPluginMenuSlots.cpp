// The browse module's slots of its menus: the history's undo and redo, deselecting, and the
// auto-advance switch.
#include "BRController.h"
#include "BRMenuController.h"
#include "BRPlugin.h"
#include "HMSettings.h"

void BRPlugin::onUndoMenuSlot() {
  if (mUndoStack.canUndo()) mUndoStack.undo();
  if (BRController* controller = browseController())
    if (BRMenuController* menus = controller->menuController()) menus->onUndoOrRedo();
}

void BRPlugin::onRedoMenuSlot() {
  if (mUndoStack.canRedo()) mUndoStack.redo();
  if (BRController* controller = browseController())
    if (BRMenuController* menus = controller->menuController()) menus->onUndoOrRedo();
}

void BRPlugin::onDeselectItem(BRController* controller) {
  if (!controller) controller = browseController();
  if (controller) controller->selectNone();
}

void BRPlugin::onAutoAdvanceChangedSlot() {
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setBrowseDoAutoAdvance(!settings->browseDoAutoAdvance());
}
