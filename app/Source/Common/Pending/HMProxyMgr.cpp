// Placeholder proxy manager: completing a run ends it.
#include "HMProxyMgr.h"

void HMProxyMgr::runCompleted(KTZPreset* preset, int exitMode) {
  (void)preset;
  ++sCompletedRuns;
  sLastExitMode = exitMode;
  sRunning = false;
}
