// The files of a file operation that go together (a photo and its companions) and how a name
// collision at the destination was answered.
#pragma once

#include <QList>

#include <memory>

#include "HMFileOpItem.h"

// The files that move together (a photo and its companions); the answer to a name collision
// (1 keep both, 2 replace) or skip (left where it is: "Don't Replace"); for a replace, what lay
// at the destination and went to the Trash (its items' paths in the Trash), for its undo.
struct HMFileOpItemGroup {
  QList<HMFileOpItem> items;
  int collision = 0;
  bool skip = false;
  std::shared_ptr<HMFileOpItemGroup> replaced;
  const HMFileOpItem* primary() const {
    for (const HMFileOpItem& item : items)
      if (item.role == 1) return &item;
    return nullptr;
  }
};
