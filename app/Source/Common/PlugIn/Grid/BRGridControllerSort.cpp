// The main grid's re-sort: the shown result ordered again by the catalogue and the grid's scene
// rebuilt in the new order (only the keys a filter shows, unless forced).
#include <shared_mutex>
#include <QMetaObject>
#include <QThread>

#include "BRFilmstripLeader.h"
#include "BRGridController.h"
#include "QVExploreResultView.h"
#include "QVExploreSortParams.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "ZarvoBrowserControllerScene.h"

namespace {
// Sorts of a copy tried before the result is sorted in place under the grid's lock.
constexpr int kSortSwapAttempts = 3;
}  // namespace

void BRGridController::changeSort(const QVExploreSortParams& params, bool force) {
  QVRef<QVExploreSortParams> copy(params.copy());
  // The order is read into a copy of the result without the grid's lock, so the window paints
  // and scrolls meanwhile; the copy takes the result's place in one pointer swap. A result
  // changed or replaced during the sort is sorted again; after a few tries, in place.
  bool sorted = false;
  for (int attempt = 0; attempt < kSortSwapAttempts && !sorted; ++attempt) {
    QVExploreResultView* current = nullptr;
    {
      std::shared_lock<std::shared_mutex> lock(mResultViewLock);
      current = mResultView.load();
      if (!current) return;
      current->AddRef();
    }
    int rc = 0;
    uint64_t revision = 0;
    QVExploreResultView* ordered = current->sortedCopy(copy.get(), &rc, &revision);
    if (!ordered) {
      current->Release();
      if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
      return;
    }
    QVExploreResultView* old = nullptr;
    {
      std::unique_lock<std::shared_mutex> lock(mResultViewLock);
      if (mResultView.load() == current && current->revision() == revision) {
        old = mResultView.exchange(ordered);
        sorted = true;
      }
    }
    current->Release();
    if (sorted)
      releaseLater(old);
    else
      ordered->Release();
  }
  if (!sorted) {
    std::unique_lock<std::shared_mutex> lock(mResultViewLock);
    QVExploreResultView* view = mResultView.load();
    if (!view) return;
    if (const int rc = view->sort(copy.get()); rc != 0) {
      if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
      return;
    }
  }
  // The scene belongs to the main thread: a sort on the sort command's thread waits for it.
  if (QThread::currentThread() == thread())
    showSortedResult(force);
  else
    QMetaObject::invokeMethod(this, "showSortedResult", Qt::BlockingQueuedConnection, Q_ARG(bool, force));
}

int BRGridController::showSortedResult(bool force) {
  QList<QVExploreKey> keys;
  {
    std::shared_lock<std::shared_mutex> lock(mResultViewLock);
    QVExploreResultView* view = mResultView.load();
    if (!view) return 0;
    keys = view->keys();
  }
  const QList<QVExploreKey> shown = sortedKeys();
  if (!force && shown.size() < keys.size()) {
    // A filter shows part of the result: those keys, in the result's new order.
    QSet<QVExploreKey> visible(shown.begin(), shown.end());
    QList<QVExploreKey> subset;
    for (const QVExploreKey& key : std::as_const(keys))
      if (visible.contains(key)) subset << key;
    keys = subset;
  }
  ZarvoBrowserControllerScene* scene = nullptr;
  const int rc = createSceneHelper(keys, scene);
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    if (scene) scene->Release();
    return rc;
  }
  setScene(scene, false);
  scene->Release();
  // The strip follows the grid's new order.
  if (mFilmstripLeader) {
    std::shared_lock<std::shared_mutex> lock(mResultViewLock);
    mFilmstripLeader->setDatasetView(mResultView.load());
  }
  return 0;
}
