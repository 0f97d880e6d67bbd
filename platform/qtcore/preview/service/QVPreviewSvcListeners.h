// The preview service's listeners by client id. A callback starts only for a listener still
// registered; removeListener does not return while another thread is inside one of that
// listener's callbacks, so no callback runs into a listener after its removal returns.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

class IPreviewSvcListener;

class QVPreviewSvcListeners {
 public:
  // The new listener's client id (from 1), also written into the listener; the id it holds
  // when it is registered already.
  int32_t add(IPreviewSvcListener* listener);
  // Unregisters and waits for the listener's callbacks on other threads. From inside one of
  // its own callbacks it returns without waiting for that one.
  void remove(IPreviewSvcListener* listener);
  // Calls call(listener) for the client's listener when it is registered; false when none was
  // called.
  bool call(int32_t clientID, const std::function<void(IPreviewSvcListener*)>& call);
  // Refuses every later callback (the service shuts down).
  void close();
  bool has(int32_t clientID) const;

 private:
  struct Slot {
    IPreviewSvcListener* listener = nullptr;
    bool removed = false;
    std::vector<std::thread::id> inside;  // the threads inside a callback
  };
  mutable std::mutex fLock;
  std::condition_variable fDone;
  std::map<int32_t, Slot> fSlots;  // guarded by fLock
  int32_t fNextID = 1;             // guarded by fLock
  bool fClosed = false;            // guarded by fLock
};
