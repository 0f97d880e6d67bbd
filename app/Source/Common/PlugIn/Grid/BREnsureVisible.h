// A scope around a rebuild of the grid's contents (a new search or filter): it remembers the
// most-selected key and where the visible items sat in the viewport, and scrolls back to them.
#pragma once

#include <QList>

#include "QVExploreKey.h"

class BRGridController;

class BREnsureVisible {
 public:
  struct ItemRec {
    QVExploreKey key;
    int offset = 0;  // the item's top in the viewport, whole pixels
  };

  explicit BREnsureVisible(BRGridController* grid);
  virtual ~BREnsureVisible();
  BREnsureVisible(const BREnsureVisible&) = delete;
  BREnsureVisible& operator=(const BREnsureVisible&) = delete;

  QVExploreKey rememberedKey() const { return fMostSelected; }
  const QList<ItemRec>& anchors() const { return fAnchors; }

 private:
  BRGridController* fGrid;
  QVExploreKey fMostSelected;
  QList<ItemRec> fAnchors;
};
