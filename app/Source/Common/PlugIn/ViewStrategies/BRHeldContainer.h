// The container a view strategy has open: its catalogue item with the item's key and GUID, kept
// under a lock, since the catalogue bus's thread asks for the key and GUID of its messages.
#pragma once

#include <QString>

#include <mutex>

#include "QVExploreKey.h"

class QVExploreBaseItem;

class BRHeldContainer {
 public:
  BRHeldContainer() = default;
  ~BRHeldContainer();
  BRHeldContainer(const BRHeldContainer&) = delete;
  BRHeldContainer& operator=(const BRHeldContainer&) = delete;

  // Holds item, taking the caller's reference (null: holds nothing); the one held before is released.
  void hold(QVExploreBaseItem* item);
  // Releases the held item.
  void clear() { hold(nullptr); }
  // Hands the held item to the caller with its reference, and holds nothing.
  QVExploreBaseItem* take();
  // The held item's key (the invalid key when none).
  QVExploreKey key() const;
  // The held item's key and GUID; false when none is held.
  bool keyAndGuid(QVExploreKey& key, QString& guid) const;

 private:
  mutable std::mutex fLock;
  QVExploreBaseItem* fItem = nullptr;
  QVExploreKey fKey;
  QString fGuid;
};
