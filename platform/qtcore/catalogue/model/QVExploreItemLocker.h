// Holds one catalogue item's lock for a scope: its fields are read and written only under it.
#pragma once

#include "QVExploreBaseItem.h"

class QVExploreItemLocker {
 public:
  explicit QVExploreItemLocker(const QVExploreBaseItem* item) : fItem(item) {
    if (fItem) fItem->itemMutex().lock();
  }
  ~QVExploreItemLocker() {
    if (fItem) fItem->itemMutex().unlock();
  }
  QVExploreItemLocker(const QVExploreItemLocker&) = delete;
  QVExploreItemLocker& operator=(const QVExploreItemLocker&) = delete;

 private:
  const QVExploreBaseItem* fItem;
};
