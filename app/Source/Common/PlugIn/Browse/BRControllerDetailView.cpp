// The browse controller and the single-photo view: the iterator over the grid, the view's
// activation with the view switches, the photo it shows following the grid's selection, and the
// arrow keys' steps.
#include <QThread>

#include "BRController.h"
#include "BRDetailViewController.h"
#include "BRDetailViewIterator.h"
#include "BRFullscreenPreviewController.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"

void BRController::activateDetailView() {
  if (!mDetailViewController || mShutdown) return;
  const bool opening = !mDetailViewController->isActive();
  if (opening) {
    if (mDetailViewIterator) mDetailViewIterator->reset(false);
    mDetailViewController->activate();
  }
  showDetailPhoto();
  // The photos around the one opened, on both sides.
  if (opening) mDetailViewController->initialPreflight();
}

void BRController::deactivateDetailView(bool clearViewer) {
  if (mDetailViewController && mDetailViewController->isActive()) mDetailViewController->deactivate(clearViewer);
}

void BRController::showDetailPhoto() {
  if (!mDetailViewActive || !mDetailViewController || !mDetailViewController->isActive() || !mGridController) return;
  const QVExploreKey most = mGridController->mostSelectedKey();
  if (!most.isValid() || (mBrowseModel && mBrowseModel->isContainer(most))) {
    // Nothing to show in an empty view: it says why. A photo on the screen stays through a
    // passing selection of nothing (a step replaces the selection) or of a folder.
    if (!mDetailViewController->currentKey().isValid()) mDetailViewController->load(QVExploreKey(), false, false);
    return;
  }
  const bool another = mDetailViewController->currentKey() != most;
  if (mDetailViewIterator) mDetailViewIterator->setCurrent(most, false);
  mDetailViewController->load(most, false, false);
  // The row ends with the photo shown: a step of the strip or the grid reaches the view through
  // the selection, not through the view's own arrows (which rebuild it themselves).
  if (another) rebuildBreadcrumbs();
}

void BRController::handleLeftArrow() {
  Q_ASSERT(QThread::currentThread() == thread());
  if (!mDetailViewIterator || !mDetailViewActive) return;
  mDetailViewIterator->previous(true);
  updateNavigationButtonStates();
}

void BRController::handleRightArrow() {
  Q_ASSERT(QThread::currentThread() == thread());
  if (!mDetailViewIterator || !mDetailViewActive) return;
  mDetailViewIterator->next(true);
  updateNavigationButtonStates();
}

void BRController::onDetailViewImageChanged(const QVExploreKey& key) {
  if (!mDetailViewActive || !mDetailViewController || !key.isValid()) return;
  if (BRFullscreenPreviewController::exists()) BRFullscreenPreviewController::sharedInstance()->onDetailViewImageChanging(key);
  mDetailViewController->load(key, false, false);
  rebuildBreadcrumbs();
}

void BRController::onDetailViewSelectionEmpty() {
  if (BRFullscreenPreviewController::exists()) BRFullscreenPreviewController::sharedInstance()->stopFullScreenPreview();
  if (mDetailViewActive) openGridView();
}
