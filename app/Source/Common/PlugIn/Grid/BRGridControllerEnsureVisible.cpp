// The main grid's positions as the view-keeping scope asks for them: an item's place in grid
// order, its top in the viewport, scrolling it to an offset, and showing a key in every grid.
#include <QScrollBar>

#include <shared_mutex>

#include "BRGridController.h"
#include "ZarvoGraphicsView.h"

int BRGridController::getGridItemPosition(const QVExploreKey& key) const { return indexOfKey(key); }

QPointF BRGridController::browserItemViewportPosition(const QVExploreKey& key) const {
  const int index = indexOfKey(key);
  if (index < 0) return QPointF();
  return QPointF(cellRect(index).topLeft());
}

void BRGridController::scrollItemToTopOffset(const QVExploreKey& key, int offset) {
  const int index = indexOfKey(key);
  if (index < 0 || !view()) return;
  // Laid out first, so the cell's place is that of the grid's current contents.
  scrollToIndex(index);
  QScrollBar* bar = view()->verticalScrollBar();
  bar->setValue(bar->value() + cellRect(index).top() - offset);
}

void BRGridController::ensureVisibleAllInstances(const QVExploreKey& key, bool self) {
  QList<BRGridControllerBase*> followers;
  {
    std::shared_lock<std::shared_mutex> lock(mFollowersLock);
    followers = mFollowers;
  }
  for (BRGridControllerBase* follower : std::as_const(followers))
    if (follower) follower->scrollToIndex(follower->indexOfKey(key));
  if (self) scrollToIndex(indexOfKey(key));
}
