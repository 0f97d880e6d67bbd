// A batch step and the one reference it holds to its preset.
#include "HMBatchStep.h"

#include "KTZPreset.h"

HMBatchStep::~HMBatchStep() {
  if (fPreset) fPreset->Release();
}

void HMBatchStep::setPreset(KTZPreset* preset) {
  if (preset) preset->AddRef();
  if (fPreset) fPreset->Release();
  fPreset = preset;
}
