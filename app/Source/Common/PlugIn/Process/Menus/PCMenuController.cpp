// The edit menus' controller: the view's life and the hand-over of its menus, once each way.
#include "PCMenuController.h"

#include "PCController.h"
#include "PCMenuView.h"
#include "PCNDMenuContext.h"
#include "PCPresetBrowserContextMenuContext.h"

// Guards the edit menus' view with two flags: fInitialized means built, fAdded means handed over.
// The path is initializeMenus, addMenus, removeMenus, destroyMenus; these return early when their
// step is already done or not yet possible. registerMaker lets IPCEditMenus create this class, and
// of() finds the instance again through the controller.
PCMenuController::PCMenuController(PCController* controller)
    : fController(controller), fContext(new PCNDMenuContext(this)), fView(new PCMenuView(this, controller)) {}

void PCMenuController::registerMaker() {
  IPCEditMenus::setMaker([](PCController* controller) -> IPCEditMenus* { return new PCMenuController(controller); });
}

PCMenuController* PCMenuController::of(const PCController* controller) {
  // The cast gives null when the controller's menus are of another class.
  return controller ? dynamic_cast<PCMenuController*>(controller->editMenus()) : nullptr;
}

PCMenuController::~PCMenuController() {
  // Needs the view, so it comes before the delete.
  destroyMenus();
  delete fView;
  fContext->Release();
}

void PCMenuController::initializeMenus() {
  if (fInitialized) return;
  fView->initializeMenus();
  fInitialized = true;
  ++fBuildCount;
}

void PCMenuController::destroyMenus() {
  if (!fInitialized) return;
  if (fAdded) removeMenus();
  fView->destroyMenus();
  fInitialized = false;
}

int PCMenuController::addMenus() {
  // A second hand-over while the menus are in the bar would register them twice.
  if (fAdded || !fInitialized) return 0;
  const int rc = fView->addMenus();
  // Only a zero result counts as handed over, so a failed call can be tried again.
  if (rc == 0) fAdded = true;
  return rc;
}

int PCMenuController::removeMenus() {
  if (!fAdded) return 0;
  const int rc = fView->removeMenus();
  if (rc == 0) fAdded = false;
  return rc;
}

QMenu* PCMenuController::getMaskMenu() const { return fView->getMaskMenu(); }

void PCMenuController::validateEditMenu() { fView->validateEditMenu(); }

void PCMenuController::setMenusEnabled(bool enabled) { fView->setEnabled(enabled); }

IQVPresetBrowserMenuContext* PCMenuController::makePresetBrowserContext(ZarvoPresetBrowser* browser,
                                                                        PushUndo pushUndo) {
  return new PCPresetBrowserContextMenuContext(fController, browser, std::move(pushUndo));
}
