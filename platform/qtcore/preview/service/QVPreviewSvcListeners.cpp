// Listener registration and the callbacks' guard.
#include "QVPreviewSvcListeners.h"

#include <algorithm>

#include "IPreviewSvcListener.h"

// Keeps one slot per client id and records in it which threads are inside that listener's
// callbacks. call enters its thread under fLock, runs the callback unlocked, then takes the entry
// out and signals fDone. remove marks the slot, so that no new callback starts, and waits on fDone
// until no other thread is left inside.
int32_t QVPreviewSvcListeners::add(IPreviewSvcListener* listener) {
  if (!listener) return -1;
  std::lock_guard<std::mutex> hold(fLock);
  for (const auto& [id, slot] : fSlots)
    if (slot.listener == listener && !slot.removed) return id;
  const int32_t id = fNextID++;
  fSlots[id].listener = listener;
  listener->setPreviewClientID(id);
  return id;
}

void QVPreviewSvcListeners::remove(IPreviewSvcListener* listener) {
  if (!listener) return;
  std::unique_lock<std::mutex> hold(fLock);
  const std::thread::id self = std::this_thread::get_id();
  for (auto it = fSlots.begin(); it != fSlots.end(); ++it) {
    if (it->second.listener != listener || it->second.removed) continue;
    Slot& slot = it->second;
    slot.removed = true;  // no callback starts from here on
    const int32_t id = it->first;
    // The last callback on another thread may erase the slot during this wait. fSlots[id] then
    // makes an empty one, which satisfies the test and is erased again below.
    fDone.wait(hold, [&] {
      const auto& inside = fSlots[id].inside;
      return std::all_of(inside.begin(), inside.end(), [&](std::thread::id t) { return t == self; });
    });
    // The slot goes with the last callback on this thread when removal came from inside one.
    if (fSlots[id].inside.empty()) fSlots.erase(id);
    return;
  }
}

bool QVPreviewSvcListeners::call(int32_t clientID, const std::function<void(IPreviewSvcListener*)>& call) {
  IPreviewSvcListener* listener = nullptr;
  const std::thread::id self = std::this_thread::get_id();
  {
    std::lock_guard<std::mutex> hold(fLock);
    auto it = fSlots.find(clientID);
    if (fClosed || it == fSlots.end() || it->second.removed) return false;
    listener = it->second.listener;
    it->second.inside.push_back(self);
  }
  // Runs without fLock, so the callback may itself add, remove or call listeners.
  call(listener);
  {
    std::lock_guard<std::mutex> hold(fLock);
    auto it = fSlots.find(clientID);
    if (it != fSlots.end()) {
      auto& inside = it->second.inside;
      // Takes out one entry only: a thread in a nested callback is listed twice and must stay
      // listed until the outer one returns.
      inside.erase(std::find(inside.begin(), inside.end(), self));
      if (it->second.removed && inside.empty()) fSlots.erase(it);
    }
  }
  fDone.notify_all();
  return true;
}

void QVPreviewSvcListeners::close() {
  std::lock_guard<std::mutex> hold(fLock);
  fClosed = true;
}

bool QVPreviewSvcListeners::has(int32_t clientID) const {
  std::lock_guard<std::mutex> hold(fLock);
  auto it = fSlots.find(clientID);
  return it != fSlots.end() && !it->second.removed;
}
