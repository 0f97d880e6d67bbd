// The catalogue's change batches as the browse controller hears them: a change to items the
// grid may show asks for one coalesced refresh of the view.
#include "BRController.h"
#include "BRControllerESListener.h"

void BRControllerESListener::message(const QList<_QVExploreServiceChange>& changes) {
  if (BRController* controller = fController.load()) controller->message(changes);
}

void BRController::message(const QList<_QVExploreServiceChange>& changes) {
  if (mShutdown) return;
  // Every strategy hears every change: each acts on the container it holds.
  for (const _QVExploreServiceChange& change : changes)
    for (const auto& entry : mViewStrategies) entry.second->exploreMessage(change);
  for (const _QVExploreServiceChange& change : changes) {
    const bool listing = change.kind == _QVExploreServiceChange::kAdded ||
                         change.kind == _QVExploreServiceChange::kRemoved ||
                         change.kind == _QVExploreServiceChange::kRebuildAll;
    if (listing) {
      // Queued: the refresh timer lives on the main thread.
      emit needsRefreshView();
      return;
    }
  }
}

void BRController::onNeedsRefreshView() {
  if (!mShutdown) mRefreshViewTimer.start();
}

void BRController::onRefreshViewTimer() {
  if (mShutdown) return;
  ++mRefreshViews;
  refreshView();
}
