// Placeholder for a browse part the ordered shutdown stops until it is built: the focus-stack
// manager (its stop journalled).
#pragma once

#include "QVStandInJournal.h"
#include "QVStandInResults.h"

class BRFocusStackMgr {
 public:
  static void shutdown() { QVStandInJournal::stopped("BRFocusStackMgr"); }
};
