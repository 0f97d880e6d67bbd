// The listeners of a resize document's previews, in the order they were added (not retained), told
// of every changed tile on the thread that tells. Reference counted.
#pragma once

#include <mutex>
#include <vector>

#include "CBaseCore.h"
#include "GDResizeListener.h"

class GDResizeBroadcaster : public CBaseCore {
 public:
  // 0; 1005 for no listener; 1006 for one already there (logged, the list unchanged).
  int addListener(GDResizeListener* listener);
  // 0 (also for one that is not there); 1005 for no listener.
  int removeListener(GDResizeListener* listener);
  // Every listener's tileDidChangeAsync, in order, under the lock.
  void sendTileChangedAsync();

 private:
  std::mutex fLock;
  std::vector<GDResizeListener*> fListeners;
};
