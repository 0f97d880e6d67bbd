// What a listener of the file-operation service hears of each operation: its beginning, its
// completion and its end, in the listeners' order.
#pragma once

#include "HMFileOpMsg.h"

class HMFileOpServiceDelegate {
 public:
  virtual ~HMFileOpServiceDelegate() = default;
  // Its place among the service's delegates (lower first).
  virtual int order() const { return 0; }
  // An operation about to begin, its completion (status and what was done) and its end: each 0
  // or the delegate's failure (logged by the service; the operation goes on).
  virtual int fileOperationBegin(HMFileOpMsg&) { return 0; }
  virtual int fileOperationEnd(HMFileOpMsg&) { return 0; }
  virtual int fileOperationComplete(HMFileOpMsg&) { return 0; }
};
