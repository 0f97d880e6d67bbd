// The develop persona: the global adjustments of a photo (tone and colour, transform, details,
// lens correction), first on the module bar, with the presets tab as its only left tab.
#pragma once

#include "PCPersona.h"

class DPPersona : public PCPersona {
 public:
  DPPersona();

  PCSubView* createSubView() override;
  void info(KTZPluginInfo& info, KTZPluginPersonality& personality) override;
  QString displayName() const override;
  QString productKey() const override;
  // The develop settings, through the edit controller.
  void reset() override;
  // Hides "Filters" and "preview_toggle", selects "Presets". 0.
  int updatePresetTabs() override;
  // Turns the lens correction off for a photo without stored settings when the user does not
  // want it applied by default. Always 0.
  int finalConfiguration() override;
};
