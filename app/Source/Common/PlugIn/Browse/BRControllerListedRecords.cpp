// The files of a folder never seen are listed from their directory entries; when the catalogue
// has read their metadata the cells take it in place, unless what is shown rests on it.
#include <QMetaObject>
#include <QThread>

#include "BRController.h"
#include "BRGridController.h"
#include "BRListingChanges.h"
#include "BRMainThreadSteps.h"
#include "BRViewLocation.h"
#include "QVExploreKey.h"

void BRController::takeListedRecordsRead(const QVExploreKey& folder) {
  QMetaObject::invokeMethod(this, "onListedRecordsRead", Qt::QueuedConnection, Q_ARG(QVExploreKey, folder));
}

void BRController::onListedRecordsRead(const QVExploreKey& folder) {
  Q_ASSERT(QThread::currentThread() == thread());
  const BRTraceStep step("listed records read");
  if (mShutdown || !mGridController) return;
  // Another location is shown: its own listing holds what it needs.
  if (mCurrentViewStrategyType != kBRViewStrategyFolder || folder != mLocation->key()) return;
  // A rating, label or capture-date order, or a search or filter, may change with the records:
  // listed again.
  if (!BRListingChanges::orderFromDirectoryEntries(sortType()) || searchOrFilterActive()) {
    refreshView();
    return;
  }
  // The order stands: every cell's badge record is rebuilt (the kit rebuilds the bound ones now,
  // the others when they are bound).
  ++mListedRecordsInPlace;
  const int count = mGridController->count();
  for (int i = 0; i < count; ++i) mGridController->scheduleBrowserItemMetaDataUpdate(mGridController->keyAt(i));
}
