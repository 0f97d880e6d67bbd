// The navigation lock's stack of holds.
#include "BRNavigationLock.h"

// Pushes each requested key as a hold, but records it as held only on an empty stack.
bool BRNavigationLock::tryLock(const QVExploreKey& key) {
  const bool free = fStack.isEmpty();
  if (free) fHeld = key;
  fStack.append(key);
  return free;
}

void BRNavigationLock::unlock(const QVExploreKey&) {
  if (!fStack.isEmpty())
    fStack.removeLast();
  else
    fHeld.clear();
}
