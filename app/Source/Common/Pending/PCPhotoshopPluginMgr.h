// Placeholder for the manager of the out-of-process filter plug-in process until filter
// plug-ins land: it counts the requests routed to it and leaves their answers empty.
#pragma once

#include <atomic>

typedef struct __QVHttpMessage* QVHttpMessageRef;

class PCPhotoshopPluginMgr {
 public:
  static int handleRequest(QVHttpMessageRef, QVHttpMessageRef) {
    ++sRequests;
    return 0;
  }
  static inline std::atomic<int> sRequests{0};
};
