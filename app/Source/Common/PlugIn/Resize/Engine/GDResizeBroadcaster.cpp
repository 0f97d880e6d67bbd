// The broadcaster's list of listeners under its lock.
#include "GDResizeBroadcaster.h"

#include <algorithm>

#include "QVLog.h"

// Keeps an ordered list of borrowed listeners without duplicates. Adding, removing and telling
// share one non-recursive lock, so a listener must not add or remove listeners from inside
// tileDidChangeAsync.
int GDResizeBroadcaster::addListener(GDResizeListener* listener) {
  std::lock_guard<std::mutex> hold(fLock);
  if (!listener) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  if (std::find(fListeners.begin(), fListeners.end(), listener) != fListeners.end()) {
    QV_LOG_EVENT(1006);
    return 1006;
  }
  fListeners.push_back(listener);
  return 0;
}

int GDResizeBroadcaster::removeListener(GDResizeListener* listener) {
  std::lock_guard<std::mutex> hold(fLock);
  if (!listener) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  fListeners.erase(std::remove(fListeners.begin(), fListeners.end(), listener), fListeners.end());
  return 0;
}

// The lock is held through the calls, so removeListener waits for a round in progress and no call
// to that listener is still running once it returns.
void GDResizeBroadcaster::sendTileChangedAsync() {
  std::lock_guard<std::mutex> hold(fLock);
  for (GDResizeListener* listener : fListeners) listener->tileDidChangeAsync();
}
