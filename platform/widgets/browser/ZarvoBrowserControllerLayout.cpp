// The grid controller's layout and scrolling: the scene rectangle from the row count, the pool
// of cells bound to the lines on screen at once and to one screen before and after in timed
// parts, coalesced position updates, and the visible range published for other threads.
#include <QGraphicsScene>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <utility>

#include <mutex>
#include <shared_mutex>

#include "BrowserItem.h"
#include "ZarvoBrowserController.h"
#include "ZarvoBrowserModelItem.h"
#include "ZarvoGraphicsView.h"

QPoint ZarvoBrowserController::scrollOffset() const {
  if (!fView) return {};
  return fView->mapToScene(QPoint(0, 0)).toPoint();
}

void ZarvoBrowserController::layoutScene() {
  computeRowsAndColumns();
  const QSize cell = fLayout.cellSize();
  QSize size = fLayout.sceneSize();
  if (!fLayout.isOneRow()) size.setHeight(numRows() * cell.height());
  if (fLayout.isOneRow()) size.setHeight(cell.height());
  if (fGraphicsScene) fGraphicsScene->setSceneRect(QRectF(QPointF(0, 0), QSizeF(size)));
  // A strip whose cells took a new height: the cell that was in its middle is in its middle again.
  if (fStripMiddle >= 0 && fView) {
    const int middle = std::exchange(fStripMiddle, -1);
    fView->horizontalScrollBar()->setValue(fLayout.cellRect(middle).center().x() - fView->viewport()->width() / 2);
  }
}

void ZarvoBrowserController::schedulePositions(bool resized) {
  fResizePending = fResizePending || resized;
  if (fPositionsPending) return;
  fPositionsPending = true;
  // Every scroll and resize of one turn of the event loop ends in one update.
  QTimer::singleShot(0, this, [this] {
    const bool wasResized = std::exchange(fResizePending, false);
    fPositionsPending = false;
    updatePositions(wasResized);
  });
}

void ZarvoBrowserController::updatePositions(bool resized) {
  if (resized) {
    // A new column count moves every cell: the first visible one stays at the top.
    const int anchor = visibleRange().first;
    const int columnsBefore = fLayout.columns();
    layoutScene();
    if (anchor >= 0 && fView && !fLayout.isOneRow() && fLayout.columns() != columnsBefore) {
      fView->verticalScrollBar()->setValue(fLayout.cellRect(anchor).top());
    }
  }
  applyPositions();
}

void ZarvoBrowserController::applyPositions() {
  computeRowsAndColumns();
  if (fStripMiddle >= 0) layoutScene();  // the strip's cells changed size: its scene and scroll follow
  const QPoint scroll = scrollOffset();
  const ZarvoBrowserLayout::Range visible = fLayout.visibleRange(scroll);
  const ZarvoBrowserLayout::Range pool = fLayout.poolRange(scroll);
  if (bindRange(pool, visible)) schedulePoolFill();
  publishVisible(visible, pool);
}

void ZarvoBrowserController::schedulePoolFill() {
  if (fPoolFillPending) return;
  fPoolFillPending = true;
  // The cells off screen come a part at a time after the visible ones are painted, so that a
  // first screen or a jump never holds the main thread for the whole pool. A timer with a pause,
  // not a posted call: the visible cells' paint comes first, and the rest of the program gets
  // its turns between the parts.
  QTimer::singleShot(kPoolFillPauseMs, Qt::PreciseTimer, this, [this] {
    fPoolFillPending = false;
    fPoolFilling = true;
    applyPositions();
    fPoolFilling = false;
  });
}

BrowserItem* ZarvoBrowserController::takeFreeItem(ZarvoBrowserModelItem*) {
  if (!fFree.empty()) {
    BrowserItem* item = fFree.back();
    fFree.pop_back();
    return item;
  }
  auto* item = new BrowserItem(this);
  fGraphicsScene->addItem(item);
  ++fItemsCreated;
  return item;
}

bool ZarvoBrowserController::bindRange(const ZarvoBrowserLayout::Range& pool, const ZarvoBrowserLayout::Range& visible) {
  struct Binding {
    BrowserItem* item;
    int index;
    bool fresh;
  };
  std::vector<Binding> bindings;
  bool deferred = false;
  int offScreen = 0;
  {
    std::unique_lock<std::shared_mutex> locker(fItemMapLock);
    for (auto it = fBound.begin(); it != fBound.end();) {
      if (!pool.contains(it.key())) {
        it.value()->unbind();
        fFree.push_back(it.value());
        it = fBound.erase(it);
      } else {
        const QRect rect = fLayout.cellRect(it.key());
        if (it.value()->pos() != QPointF(rect.topLeft()) || it.value()->boundingRect().size() != QSizeF(rect.size())) {
          it.value()->bind(it.key(), fKeys.at(it.key()), rect);
        }
        ++it;
      }
    }
    // Only the fill's own steps bind cells off screen, and none while visible cells are new.
    int offScreenAllowed = fPoolFilling ? kPoolFillStep : 0;
    for (int i = std::max(visible.first, pool.first); !visible.isEmpty() && i <= std::min(visible.last, pool.last); ++i) {
      if (!fBound.contains(i)) {
        offScreenAllowed = 0;
        break;
      }
    }
    if (!pool.isEmpty()) {
      for (int i = pool.first; i <= pool.last; ++i) {
        if (fBound.contains(i)) continue;
        if (!visible.contains(i) && offScreen++ >= offScreenAllowed) {
          deferred = true;
          continue;
        }
        const int before = fItemsCreated;
        BrowserItem* item = takeFreeItem(modelItemAt(i));
        // The key is in place before the cell can be found by it; the rest is bound below.
        item->assignKey(i, fKeys.at(i));
        fBound.insert(i, item);
        bindings.push_back({item, i, fItemsCreated != before});
      }
    }
  }
  // Outside the lock: the hooks may ask the controller for cells.
  for (const Binding& b : bindings) {
    ZarvoBrowserModelItem* modelItem = modelItemAt(b.index);
    b.item->bind(b.index, fKeys.at(b.index), fLayout.cellRect(b.index));
    if (b.fresh) {
      // The label places first: a new cell's picture is sized once, for the places it shows.
      b.item->setLabelOptions(fLabelOptions[0], fLabelOptions[1], fLabelOptions[2], fLabelOptions[3]);
      b.item->setLabelVisibility(fLabelShow[0], fLabelShow[1], fLabelShow[3]);
      finishItemInit(b.item, modelItem);
    }
    configureBrowserItem(b.item, modelItem);
  }
  return deferred;
}

void ZarvoBrowserController::unbindAll() {
  std::unique_lock<std::shared_mutex> locker(fItemMapLock);
  for (BrowserItem* item : std::as_const(fBound)) {
    item->unbind();
    fFree.push_back(item);
  }
  fBound.clear();
}

void ZarvoBrowserController::publishVisible(const ZarvoBrowserLayout::Range& range,
                                            const ZarvoBrowserLayout::Range& lookAhead) {
  const auto keysOf = [this](const ZarvoBrowserLayout::Range& part) {
    QList<QVExploreKey> keys;
    if (part.isEmpty()) return keys;
    keys.reserve(part.count());
    for (int i = part.first; i <= part.last; ++i) keys.append(fKeys.at(i));
    return keys;
  };
  QList<QVExploreKey> keys = keysOf(range);
  QList<QVExploreKey> ahead = keysOf(lookAhead);
  bool changed = false;
  {
    std::unique_lock<std::shared_mutex> locker(fVisibleLock);
    if (!(fVisible == range) || keys != fVisibleKeys) {
      fVisible = range;
      fVisibleSet = QSet<QVExploreKey>(keys.begin(), keys.end());
      fVisibleKeys = std::move(keys);
      changed = true;
    }
    if (!(fLookAhead == lookAhead) || ahead != fLookAheadKeys) {
      fLookAhead = lookAhead;
      fLookAheadSet = QSet<QVExploreKey>(ahead.begin(), ahead.end());
      fLookAheadKeys = std::move(ahead);
      changed = true;
    }
  }
  if (changed) emit visibleRangeChanged();
}

QList<QVExploreKey> ZarvoBrowserController::visibleKeys() const {
  std::shared_lock<std::shared_mutex> locker(fVisibleLock);
  return fVisibleKeys;
}

ZarvoBrowserLayout::Range ZarvoBrowserController::visibleRange() const {
  std::shared_lock<std::shared_mutex> locker(fVisibleLock);
  return fVisible;
}

QList<int> ZarvoBrowserController::visibleIndexes() const {
  const ZarvoBrowserLayout::Range range = visibleRange();
  QList<int> indexes;
  if (range.isEmpty()) return indexes;
  indexes.reserve(range.count());
  for (int i = range.first; i <= range.last; ++i) indexes.append(i);
  return indexes;
}

bool ZarvoBrowserController::isVisibleKey(const QVExploreKey& key) const {
  std::shared_lock<std::shared_mutex> locker(fVisibleLock);
  return fVisibleSet.contains(key);
}

QList<QVExploreKey> ZarvoBrowserController::lookAheadKeys() const {
  std::shared_lock<std::shared_mutex> locker(fVisibleLock);
  return fLookAheadKeys;
}

bool ZarvoBrowserController::isLookAheadKey(const QVExploreKey& key) const {
  std::shared_lock<std::shared_mutex> locker(fVisibleLock);
  return fLookAheadSet.contains(key);
}

void ZarvoBrowserController::scheduleBrowserItemUpdate(const QVExploreKey& key) {
  {
    std::lock_guard<std::mutex> locker(fUpdateLock);
    fPendingUpdates.insert(key);
    if (fUpdateFlushQueued) return;
    fUpdateFlushQueued = true;
  }
  // Posted outside the lock: posting takes the event queue's own lock (and may wake the main
  // thread), which the main thread's flush would otherwise wait behind.
  QMetaObject::invokeMethod(this, "flushItemUpdates", Qt::QueuedConnection);
}

void ZarvoBrowserController::scheduleBrowserItemMetaDataUpdate(const QVExploreKey& key) {
  {
    std::lock_guard<std::mutex> locker(fUpdateLock);
    fPendingMetadata.insert(key);
  }
  scheduleBrowserItemUpdate(key);
}

void ZarvoBrowserController::flushItemUpdates() {
  QSet<QVExploreKey> keys;
  QSet<QVExploreKey> metadata;
  {
    std::lock_guard<std::mutex> locker(fUpdateLock);
    keys.swap(fPendingUpdates);
    metadata.swap(fPendingMetadata);
    fUpdateFlushQueued = false;
  }
  std::vector<BrowserItem*> items;
  {
    std::shared_lock<std::shared_mutex> locker(fItemMapLock);
    for (BrowserItem* item : std::as_const(fBound)) {
      if (keys.contains(item->key())) items.push_back(item);
    }
  }
  for (BrowserItem* item : items) {
    if (metadata.contains(item->key())) setBrowserItemMetaData(item, false);
    item->update();
  }
}

void ZarvoBrowserController::scrollToIndex(int index) {
  if (!fView || index < 0 || index >= count()) return;
  layoutScene();
  const QRect rect = fLayout.cellRect(index);
  fView->ensureVisible(QRectF(rect), 0, 0);
  applyPositions();
}

QRect ZarvoBrowserController::cellRect(int index) const {
  const QRect scene = fLayout.cellRect(index);
  if (!fView || scene.isNull()) return scene;
  return QRect(fView->mapFromScene(QPointF(scene.topLeft())), scene.size());
}

int ZarvoBrowserController::boundItemCount() const {
  std::shared_lock<std::shared_mutex> locker(fItemMapLock);
  return static_cast<int>(fBound.size());
}

BrowserItem* ZarvoBrowserController::itemForIndex(int index) const {
  std::shared_lock<std::shared_mutex> locker(fItemMapLock);
  return fBound.value(index, nullptr);
}

BrowserItem* ZarvoBrowserController::itemForKey(const QVExploreKey& key) const {
  std::shared_lock<std::shared_mutex> locker(fItemMapLock);
  for (BrowserItem* item : std::as_const(fBound)) {
    if (item->key() == key) return item;
  }
  return nullptr;
}
