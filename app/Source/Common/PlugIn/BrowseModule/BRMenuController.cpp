// The browse menus' controller: the view's life and the hand-over of its menus.
#include "BRMenuController.h"

#include <QAction>

#include "BRController.h"
#include "BRMenuView.h"
#include "BRUtils.h"

// Guards the menu view with two flags, one for built and one for handed over, so that repeated
// calls build or destroy the menus only once, and turns clicks on filter items into calls on the
// browse controller.
BRMenuController::BRMenuController(BRController* controller)
    : fController(controller), fMenuView(new BRMenuView(this, controller)) {}

BRMenuController::~BRMenuController() { delete fMenuView; }

int BRMenuController::initializeMenus() {
  if (!fMenusInitialized) {
    fMenuView->initializeMenus();
    fMenusInitialized = true;
  }
  return 0;
}

int BRMenuController::destroyMenus() {
  if (fMenusInitialized) {
    // The window has to give the menus up first, because the view's destroyMenus deletes them.
    if (fAdded) removeMenus();
    fMenuView->destroyMenus();
    fMenusInitialized = false;
  }
  return 0;
}

int BRMenuController::addMenus() {
  const int rc = fMenuView->addMenus();
  if (rc == 0) fAdded = true;
  return rc;
}

int BRMenuController::removeMenus() {
  const int rc = fMenuView->removeMenus();
  if (rc == 0) fAdded = false;
  return rc;
}

void BRMenuController::setMenusEnabled(bool enabled) { fMenuView->setEnabled(enabled); }

void BRMenuController::onUndoOrRedo() { fMenuView->validateEditMenuFromUndo(); }

void BRMenuController::onFilterRatingSlot() {
  auto* action = qobject_cast<QAction*>(sender());
  if (!action || !fController) return;
  const QVariant stars = action->property(BRUtils::kStarsPropertyName);
  // An item without the property changes nothing, while a stored 0 is not null and is passed on.
  if (!stars.isNull()) fController->setFilterRating(stars.toInt());
}

void BRMenuController::onFilterLabelSlot() {
  auto* action = qobject_cast<QAction*>(sender());
  if (action && fController) fController->setFilterLabel(action->isChecked(), action->text());
}
