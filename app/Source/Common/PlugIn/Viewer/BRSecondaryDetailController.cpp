// The second display's single-photo view: its iterator over the second grid and how it opens a photo.
#include "BRSecondaryDetailController.h"

#include "BRDetailViewIterator.h"
#include "BRModelAdaptor.h"
#include "BRSecondaryGridController.h"
#include "BRSecondaryWindow.h"
#include "BRSecondaryWindowController.h"
#include "IBRController.h"
#include "QVCoreViewController.h"
#include "QVLog.h"

// Feeds a detail view through an iterator over the second window's grid, which it creates, owns
// and deletes. open() is the way in: it settles where the iterator stands, switches the view on if
// need be, then loads the given key or else the iterator's photo. With the iterator on a
// container, an active view is emptied, while an inactive one first steps the iterator forward.
BRSecondaryDetailController::BRSecondaryDetailController(IBRController* controller, KTZHost* host,
                                                         QVCoreViewController* viewController, BRSecondaryWindow* window,
                                                         BRSecondaryWindowController* windowController)
    : BRDetailViewController(controller, host, viewController ? viewController->view() : nullptr, viewController,
                             nullptr),
      mWindow(window),
      mWindowController(windowController) {
  mIterator = new BRDetailViewIterator(windowController ? windowController->gridController() : nullptr,
                                       controller ? controller->browseModel() : nullptr);
  setIterator(mIterator);
}

BRSecondaryDetailController::~BRSecondaryDetailController() {
  // Detached before the delete: the base class destructor runs after this body and would otherwise
  // still hold the deleted iterator.
  setIterator(nullptr);
  delete mIterator;
}

int BRSecondaryDetailController::open(const QVExploreKey& key) {
  BRModelAdaptor* model = mWindowController && mWindowController->browseController()
                              ? mWindowController->browseController()->browseModel()
                              : nullptr;
  auto isContainer = [model](const QVExploreKey& k) { return k.isValid() && model && model->isContainer(k); };
  // An iterator without a position is placed on the key first; the inactive branch below would
  // otherwise find no current item, clear the view and return 0.
  if (key.isValid() && !mIterator->current().isValid()) {
    mIterator->onSelectionChanged();
    mIterator->setCurrent(key, false);
  }
  int rc = 0;
  if (isActive()) {
    if (isContainer(mIterator->current())) {
      clear();
      return 0;
    }
    rc = load(key.isValid() ? key : mIterator->current(), true, true);
  } else {
    if (!mIterator->current().isValid()) {
      clear();
      return 0;
    }
    if (isContainer(mIterator->current())) mIterator->next(false);
    activate();
    if (mIterator->current() != currentKey()) clear();
    rc = load(key.isValid() ? key : mIterator->current(), true, true);
  }
  // A cancelled load (1007) still goes back to the caller but is not logged as a failure.
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  return rc;
}
