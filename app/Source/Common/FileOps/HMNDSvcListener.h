// Decides when a photo's settings sidecar is written from the settings service's side: a photo
// whose develop settings were stored gets its sidecar written anew, on a thread of its own.
#pragma once

#include <memory>
#include <vector>

#include "QVNDServiceMsg.h"

class HMListenerQueue;

class HMNDSvcListener {
 public:
  // Listens to the settings service's bus and starts the work thread.
  HMNDSvcListener();
  ~HMNDSvcListener();
  HMNDSvcListener(const HMNDSvcListener&) = delete;
  HMNDSvcListener& operator=(const HMNDSvcListener&) = delete;

  // Stops listening, then ends the thread after its pass (waits for it). Again: nothing.
  void shutdown();
  // A batch of the service's messages (its bus thread): photos whose stored settings changed, or
  // that asked for their sidecar, are queued; the cloud sync's and a deleted photo's are not.
  void message(const std::vector<QVNDServiceMsg>& messages);

  // Tests: waits until nothing is queued or being written (at most ms).
  bool waitIdleForTesting(int ms);

 private:
  class Proxy;
  Proxy* fProxy = nullptr;  // one reference, null after shutdown
  std::unique_ptr<HMListenerQueue> fQueue;
};
