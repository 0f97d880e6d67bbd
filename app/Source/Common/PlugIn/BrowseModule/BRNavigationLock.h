// Keeps the browse controller from starting a second navigation while one is under way: one
// hold per tryLock, released by one unlock. Main thread only.
#pragma once

#include <QList>

#include "QVExploreKey.h"

class BRNavigationLock {
 public:
  // Whether the lock was free (then key becomes the held key); the key is pushed in every case.
  bool tryLock(const QVExploreKey& key);
  // Removes the last hold; on an empty stack clears the held key instead.
  void unlock(const QVExploreKey& key);
  bool isLocked() const { return !fStack.isEmpty(); }
  QVExploreKey heldKey() const { return fHeld; }
  int depth() const { return int(fStack.size()); }

 private:
  QVExploreKey fHeld;
  QList<QVExploreKey> fStack;
};
