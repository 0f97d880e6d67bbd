// A selection a view moves through without owning it: its selected keys, its current (most
// selected) key, and a list of key-state changes applied on behalf of an originator.
#pragma once

#include <QList>

#include "QVExploreKey.h"
#include "ZarvoBrowserTypes.h"

class IQVSelection {
 public:
  virtual ~IQVSelection() = default;
  virtual QList<QVExploreKey> selectedKeys() const = 0;
  virtual QVExploreKey currentKey() const = 0;
  // State 0 takes a key out, 1 makes it the most selected one, 2 selected.
  virtual void applyChanges(const QList<QVSelectionKeyStatePair>& changes, const void* originator) = 0;
};
