// The custom order command: the order read before the move, the move computed in display order
// (reversed for a descending grid), stored in one catalogue write, and the saved order put back.
#include "BRSetItemGridOrderUndoCmd.h"

#include <QSet>

#include <algorithm>

#include "BRGridControllerBase.h"
#include "IBRController.h"
#include "QVExploreCustomOrder.h"
#include "QVExploreResultView.h"
#include "QVExploreService.h"
#include "QVLog.h"

namespace {

void BROrderLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

}  // namespace

BRSetItemGridOrderUndoCmd::BRSetItemGridOrderUndoCmd(IBRController* controller, BRGridControllerBase* grid,
                                                     const QVExploreKey& container, const QVExploreKey& target,
                                                     bool insertAfter, const QList<QVExploreKey>& movedKeys,
                                                     bool rebuildFromView, bool reversed)
    : mTargetKey(target),
      mInsertAfter(insertAfter),
      mMovedKeys(movedKeys),
      mContainerKey(container),
      mRebuildFromView(rebuildFromView),
      mReversed(reversed),
      mController(controller),
      mGridController(grid),
      mExploreSvc(QVExploreService::sharedInstanceAddRef()) {}

BRSetItemGridOrderUndoCmd::~BRSetItemGridOrderUndoCmd() {
  if (mExploreSvc) mExploreSvc->Release();
}

int BRSetItemGridOrderUndoCmd::preflight() {
  if (!mContainerKey.isValid() || mContainerKey.origin() != QVExploreService::kKeyOrigin) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  // Keys of another catalogue read back invalid; keys of the sync service have no place in a
  // catalogue order. Either refuses the whole drop.
  const bool foreign = std::any_of(mMovedKeys.cbegin(), mMovedKeys.cend(), [](const QVExploreKey& key) {
    return !key.isValid() || key.origin() != QVExploreService::kKeyOrigin;
  });
  if (mMovedKeys.isEmpty() || foreign) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  if (!mExploreSvc) return 1063;
  QVExploreBaseItem* item = nullptr;
  int rc = mExploreSvc->readCopy(mContainerKey, 0, &item);
  if (rc != 0) {
    BROrderLog(rc, __FILE__, __LINE__);
    return rc;
  }
  if (!item) {
    QVLogEvent(1016, __FILE__, __LINE__);
    return 1016;
  }
  item->Release();
  rc = QVExploreReadCustomOrder(mContainerKey, &mSavedOrder);
  BROrderLog(rc, __FILE__, __LINE__);
  return rc;
}

void BRSetItemGridOrderUndoCmd::redo() {
  mIsUndo = false;
  run();
  reinitGrid();
}

void BRSetItemGridOrderUndoCmd::undo() {
  mIsUndo = true;
  run();
  reinitGrid();
}

void BRSetItemGridOrderUndoCmd::reinitGrid() {
  if (mGridController) mGridController->reinitGrid();
}

void BRSetItemGridOrderUndoCmd::run() {
  if (!mIsUndo) mResult = newOrder();
  if (mIsUndo || mResult != 0) {
    const int restored = restore();
    if (mIsUndo) mResult = restored;
  }
  if (mController) mController->onSortChanged(true);
}

int BRSetItemGridOrderUndoCmd::store(const QList<QVExploreKey>& keys) {
  if (!mExploreSvc) return 1063;
  const int rc = mExploreSvc->setCustomOrder(mContainerKey, keys);
  BROrderLog(rc, __FILE__, __LINE__);
  return rc;
}

int BRSetItemGridOrderUndoCmd::newOrder() {
  QVExploreResultView* view = mGridController ? mGridController->resultView() : nullptr;
  if (!view) {
    QVLogEvent(1026, __FILE__, __LINE__);
    return 1026;
  }
  const QList<QVExploreKey> shown = view->keys();
  QSet<QVExploreKey> named;
  for (const auto& [key, position] : std::as_const(mSavedOrder)) named.insert(key);
  // A photo added since the order was made has no position yet (it shows after the named ones):
  // the order is made again from the view, so that it can be a target too.
  const bool unnamed =
      std::any_of(shown.cbegin(), shown.cend(), [&](const QVExploreKey& key) { return !named.contains(key); });
  if (mRebuildFromView || mSavedOrder.isEmpty() || unnamed) {
    // The order as it shows, each grouped JPEG right after its raw; counted from the end of a
    // descending grid.
    QList<QVExploreKey> displayed = shown;
    if (mReversed) std::reverse(displayed.begin(), displayed.end());
    QList<QVExploreKey> order;
    QSet<QVExploreKey> placed;
    order.reserve(displayed.size());
    for (const QVExploreKey& key : std::as_const(displayed)) {
      if (placed.contains(key)) continue;
      placed.insert(key);
      order.append(key);
      const QVExploreKey jpeg = view->groupedJpgKeyForRawKey(key);
      if (jpeg.isValid() && !placed.contains(jpeg)) {
        placed.insert(jpeg);
        order.append(jpeg);
      }
    }
    int rc = store(order);
    if (rc != 0) return rc;
    rc = QVExploreReadCustomOrder(mContainerKey, &mSavedOrder);
    BROrderLog(rc, __FILE__, __LINE__);
    if (rc != 0) return rc;
  }
  QVExploreKey target = mTargetKey;
  if (mInsertAfter) {
    const QVExploreKey jpeg = view->groupedJpgKeyForRawKey(target);
    if (jpeg.isValid()) target = jpeg;  // after the pair
  }
  QList<QVExploreKey> ordered;
  ordered.reserve(mSavedOrder.size());
  for (const auto& [key, position] : std::as_const(mSavedOrder)) ordered.append(key);  // position order
  if (mReversed) std::reverse(ordered.begin(), ordered.end());
  // A moved raw takes its grouped JPEG along, right after it in the stored order (so before it
  // while the list runs descending).
  QList<QVExploreKey> moved;
  for (const QVExploreKey& key : std::as_const(mMovedKeys)) {
    if (moved.contains(key)) continue;
    const QVExploreKey jpeg = view->groupedJpgKeyForRawKey(key);
    const bool withJpeg = jpeg.isValid() && !moved.contains(jpeg);
    if (withJpeg && mReversed) moved.append(jpeg);
    moved.append(key);
    if (withJpeg && !mReversed) moved.append(jpeg);
  }
  for (const QVExploreKey& key : std::as_const(moved)) ordered.removeAll(key);
  qsizetype at = ordered.size();
  if (target.isValid()) {
    at = ordered.indexOf(target);
    // The target is one of the moved photos (or not in the order): the drop changes nothing.
    if (at < 0) return 0;
    if (mInsertAfter) ++at;
  }
  for (const QVExploreKey& key : std::as_const(moved)) ordered.insert(at++, key);
  if (mReversed) std::reverse(ordered.begin(), ordered.end());
  return store(ordered);
}

int BRSetItemGridOrderUndoCmd::restore() {
  QList<QVExploreKey> order;
  order.reserve(mSavedOrder.size());
  for (const auto& [key, position] : std::as_const(mSavedOrder)) order.append(key);
  return store(order);
}
