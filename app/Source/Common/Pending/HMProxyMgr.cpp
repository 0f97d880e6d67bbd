// Placeholder proxy manager: completing a run ends it.
#include "HMProxyMgr.h"

#include "QVHttpMessage.h"
#include "QVQtServerMsg.h"

// Answers a request as unsupported when it carries a response, and for finished runs keeps a count
// and the last exit mode.
void HMProxyMgr::handleRequest(const QVQtServerMsg& msg) {
  if (msg.response()) QVHttpMessageSetContentInt(msg.response(), kBaseResponseResult, kQVResultUnsupported);
}

void HMProxyMgr::runCompleted(KTZPreset* preset, int exitMode) {
  (void)preset;
  ++sCompletedRuns;
  sLastExitMode = exitMode;
  sRunning = false;
}
