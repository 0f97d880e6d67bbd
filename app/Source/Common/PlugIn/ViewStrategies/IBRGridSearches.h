// The browse grid as the view strategies ask it: what its result holds, its refreshes, and the
// searches and filters that fill it. An interface without a virtual destructor.
#pragma once

#include <QList>

#include "QVExploreKey.h"

class QVExploreSearchNode;
struct __QVProgress;

class IBRGridSearches {
 public:
  // A search of the catalogue for the grid: the scope, the filter over it, whether it runs as an
  // undoable search command, the progress it reports to (may be null).
  struct SearchParams_t {
    QVExploreSearchNode* searchNode = nullptr;
    QVExploreSearchNode* filterNode = nullptr;
    bool useSearchCommand = false;
    __QVProgress* progress = nullptr;
  };

  virtual bool resultContains(const QVExploreKey& key) const = 0;
  virtual QList<QVExploreKey> getKeysInCachedResults() const = 0;
  virtual void scheduleRefreshGrid(int ms) = 0;
  virtual void reinitGrid() = 0;
  virtual int performSearchAdvanced(SearchParams_t& params) = 0;
  virtual void performSearchAdvancedWithDelay(QVExploreSearchNode* searchNode, QVExploreSearchNode* filterNode,
                                              int delayMs) = 0;
  virtual int performFilterAdvanced(QVExploreSearchNode* filter) = 0;
  virtual void resetFilter() = 0;

 protected:
  // Never deleted through the interface.
  ~IBRGridSearches() = default;
};
