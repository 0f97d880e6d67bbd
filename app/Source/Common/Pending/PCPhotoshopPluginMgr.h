// Placeholder for the manager of the out-of-process filter plug-in process until filter
// plug-ins land: it counts the requests routed to it and answers them "result" 1025 (not
// supported).
#pragma once

#include <atomic>

#include "QVHttpMessage.h"

class PCPhotoshopPluginMgr {
 public:
  static int handleRequest(QVHttpMessageRef, QVHttpMessageRef response) {
    ++sRequests;
    if (response) QVHttpMessageSetContentInt(response, kBaseResponseResult, kQVResultUnsupported);
    return kQVResultUnsupported;
  }
  static inline std::atomic<int> sRequests{0};
};
