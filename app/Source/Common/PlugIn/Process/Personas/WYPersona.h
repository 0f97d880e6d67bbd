// The portrait persona: faces retouched one at a time, each face of the edit with its pane and
// every face found in the photo offered on the faces toolbar; third on the module bar.
#pragma once

#include "PCPersona.h"

class WYPersona : public PCPersona {
 public:
  WYPersona();

  PCSubView* createSubView() override;
  void info(KTZPluginInfo& info, KTZPluginPersonality& personality) override;
  QString displayName() const override;
  QString productKey() const override;
  // The portrait settings, through the edit controller.
  void reset() override;
  // Hides "Filters" and selects "Presets", every time. 0.
  int updatePresetTabs() override;
};
