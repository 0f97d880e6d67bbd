// The settings service's renderer: a photo's pixels with its settings and a preset over them,
// through the edit stack and the export's renderer (the resize module's settings after it when
// given), no larger than asked and at the depth asked. It keeps no state between calls.
#pragma once

#include "QVNDServiceParams.h"

class HMPresetProcessor : public IQVNDPresetProcessor {
 public:
  // The largest edge a render is made at, whatever is asked.
  static constexpr int kMaxEdge = 4096;
  // Preset usages taken: merged into the photo's settings, or into its target layer.
  static constexpr int kUsageMerged = 2, kUsageLayer = 3;

  HMPresetProcessor() = default;

  // 0 and the render; 1005 without parameters; 1002 without source pixels or a render; 1006 for
  // a preset of another usage and for anything thrown; the stack's or renderer's code.
  int apply(QVNDApplyParams* params, QVImageRef& outImage) override;

 protected:
  ~HMPresetProcessor() override = default;
};
