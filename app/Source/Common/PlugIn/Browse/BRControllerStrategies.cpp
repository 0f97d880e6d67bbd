// The browse controller's view strategies: classifying a key, switching the current strategy,
// watching the folders shown, and the answers the strategies ask for.
#include <QMetaObject>

#include <algorithm>

#include "BRController.h"
#include "BRModelAdaptor.h"
#include "BRPreviewWatcher.h"
#include "BRViewLocation.h"
#include "QVExploreDSWatcher.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVLog.h"

BRViewStrategyType BRController::viewStrategyTypeFromKey(const QVExploreKey& key) const {
  QList<IBRViewStrategy*> strategies;
  for (const auto& entry : mViewStrategies) strategies << entry.second;
  std::stable_sort(strategies.begin(), strategies.end(), [](const IBRViewStrategy* a, const IBRViewStrategy* b) {
    return a->searchOrder() < b->searchOrder();
  });
  for (IBRViewStrategy* strategy : std::as_const(strategies))
    if (strategy->isTypeOf(key)) return strategy->type();
  return kBRViewStrategyNone;
}

void BRController::setCurrentViewStrategyType(BRViewStrategyType type, bool force) {
  if (type == mCurrentViewStrategyType && !force) return;
  const BRViewStrategyType old = mCurrentViewStrategyType;
  if (IBRViewStrategy* leaving = getViewStrategy(old)) leaving->deactivate();
  mCurrentViewStrategyType = type;
  if (IBRViewStrategy* entering = getViewStrategy(type)) entering->activateSearch(old);
}

IBRViewStrategy* BRController::getViewStrategy(BRViewStrategyType type) const {
  if (type == kBRViewStrategyNone) return nullptr;
  const auto found = mViewStrategies.find(type);
  return found == mViewStrategies.end() ? nullptr : found->second;
}

IBRViewStrategy* BRController::getCurrentViewStrategy() const { return getViewStrategy(mCurrentViewStrategyType); }

// The folders shown are watched through the preview watcher, which keeps their previews in
// step with the disk; without it (before the views are made) the catalogue's watch alone.
int BRController::watchPath(const QVQtPath& path) {
  if (!mExploreService) return 1063;
  if (path.isEmpty() || mWatchedPaths.contains(path.path())) return 0;
  const int rc = mPreviewWatcher ? mPreviewWatcher->watchPath(path) : mExploreService->dataSourceWatcher()->watch(path);
  if (rc == 0) mWatchedPaths << path.path();
  // Test tooling: a change on disk before this line may go unseen.
  if (rc == 0) trace(QStringLiteral("browse: watching %1").arg(path.path()));
  return rc;
}

void BRController::pauseFileWatchers(bool pause) {
  if (!mPreviewWatcher) return;
  const int rc = pause ? mPreviewWatcher->pause() : mPreviewWatcher->resume();
  if (rc != 0) QVLogEvent(rc, __FILE__, __LINE__);
}

int BRController::unwatchFolder(const QString& guid) {
  if (!mPreviewWatcher || guid.isEmpty()) return 0;
  const QVQtPath path = mPreviewWatcher->pathForGuid(guid);
  const int rc = mPreviewWatcher->unwatchPath(guid);
  if (!path.isEmpty()) mWatchedPaths.removeAll(path.path());
  return rc;
}

int BRController::unwatchPaths() {
  if (!mExploreService) return mWatchedPaths.isEmpty() ? 0 : 1063;
  int result = 0;
  if (mPreviewWatcher) {
    const QList<QVQtPath> through = mPreviewWatcher->watchedPaths();
    result = mPreviewWatcher->unwatchPaths();
    for (const QVQtPath& path : through) mWatchedPaths.removeAll(path.path());
  }
  // Folders watched before the preview watcher existed.
  for (const QString& path : std::as_const(mWatchedPaths)) {
    const int rc = mExploreService->dataSourceWatcher()->unwatch(QVQtPath(path, true));
    if (rc != 0 && result == 0) result = rc;
  }
  mWatchedPaths.clear();
  return result;
}

QStringList BRController::watchedPaths() const { return mWatchedPaths; }

void BRController::scheduleRebuildBreadcrumbs() {
  QMetaObject::invokeMethod(this, "onRebuildBreadcrumbsLater", Qt::QueuedConnection);
}

void BRController::onRebuildBreadcrumbsLater() {
  if (!mShutdown) rebuildBreadcrumbs();
}

int BRController::sortType() const { return mBrowseModel ? mBrowseModel->sortParams().sortType : 0; }
