// Placeholder proxy manager: completing a run ends it.
#include "HMProxyMgr.h"

#include "KTZPreset.h"
#include "KTZPresetCombinedData.h"
#include "QVHttpMessage.h"
#include "QVQtServerMsg.h"

void HMProxyMgr::handleRequest(const QVQtServerMsg& msg) {
  if (msg.response()) QVHttpMessageSetContentInt(msg.response(), kBaseResponseResult, kQVResultUnsupported);
}

void HMProxyMgr::runCompleted(KTZPreset* preset, int exitMode) {
  (void)preset;
  ++sCompletedRuns;
  sLastExitMode = exitMode;
  sRunning = false;
}

void HMProxyMgr::updateScriptingParams(KTZPreset* preset) {
  if (preset && !preset->info().isEmpty())
    sScriptingData = KTZPresetCombinedData::createCombinedDataFromPreset(*preset);
}

int HMProxyMgr::createRunPreset(KTZPreset*& outPreset) {
  outPreset = nullptr;
  if (sScriptingData.isEmpty()) return 0;
  const int err = KTZPresetCombinedData::createPresetFromCombinedData(sScriptingData, outPreset);
  sScriptingData.clear();
  return err;
}
