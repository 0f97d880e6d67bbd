// The noise-reduction persona of the stand-alone noise-reduction edition: one details pane
// (noise reduction and sharpening) over the photo's develop settings, no left-panel tabs.
#pragma once

#include "PCPersona.h"

class XKPersona : public PCPersona {
 public:
  XKPersona();

  PCSubView* createSubView() override;
  void info(KTZPluginInfo& info, KTZPluginPersonality& personality) override;
  QString displayName() const override;
  QString productKey() const override;
  // The develop settings, as the develop persona resets them.
  void reset() override;
  // Only the left panel as the edition says: no tab is shown, hidden or selected. 0.
  int updatePresetTabs() override { return PCPersona::updatePresetTabs(); }
  int finalConfiguration() override { return 0; }
};
