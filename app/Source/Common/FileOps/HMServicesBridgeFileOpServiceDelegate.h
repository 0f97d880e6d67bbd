// Stand-in of the catalogue bridge's file-operation delegate the main window gives the service:
// it hears every operation and does nothing yet.
#pragma once

#include "HMFileOpServiceDelegate.h"

class HMServicesBridgeFileOpServiceDelegate : public HMFileOpServiceDelegate {
 public:
  HMServicesBridgeFileOpServiceDelegate();
};
