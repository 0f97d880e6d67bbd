// The batch parameters' steps: appended, looked up by module id, released with the parameters.
#include "HMBatchParams.h"

#include "HMBatchStep.h"

HMBatchParams::~HMBatchParams() { clearSteps(); }

void HMBatchParams::addStep(HMBatchStep* step) {
  if (!step) return;
  step->AddRef();
  fSteps.push_back(step);
}

void HMBatchParams::clearSteps() {
  for (HMBatchStep* step : fSteps) step->Release();
  fSteps.clear();
}

HMBatchStep* HMBatchParams::getStep(const QString& pluginID) const {
  for (HMBatchStep* step : fSteps)
    if (step->pluginID() == pluginID) return step;
  return nullptr;
}
