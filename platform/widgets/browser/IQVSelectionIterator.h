// The selection-iterator interface of a grid: how many keys are selected and each of them in
// selection order.
#pragma once

#include "QVExploreKey.h"

class IQVSelectionIterator {
 public:
  virtual ~IQVSelectionIterator() = default;
  virtual int selectionCount() const = 0;
  // The index-th selected key; the invalid key outside the selection.
  virtual QVExploreKey selectionKeyAt(int index) const = 0;
};
