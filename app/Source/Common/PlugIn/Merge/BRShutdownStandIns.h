// Placeholder for a browse part the ordered shutdown stops until it is built: the focus-stack
// manager (its stop journalled).
#pragma once

#include "QVStandInJournal.h"
#include "QVStandInResults.h"

class BRFocusStackMgr {
 public:
  // The change context of the settings a focus-stack merge stores for its result.
  static inline const char* const kFocusStackContext = "FocusStack";
  static void shutdown() { QVStandInJournal::stopped("BRFocusStackMgr"); }
};
