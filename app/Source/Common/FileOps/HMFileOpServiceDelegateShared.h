// Stand-in of the shared file-operation delegate the main window gives the service: it hears
// every operation and does nothing yet.
#pragma once

#include "HMFileOpServiceDelegate.h"

class HMFileOpServiceDelegateShared : public HMFileOpServiceDelegate {
 public:
  HMFileOpServiceDelegateShared();
};
