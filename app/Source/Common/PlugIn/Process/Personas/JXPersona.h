// The sky persona of the edit module: the "Sky" tab, whose one pane replaces the photo's sky;
// its module-bar entry carries a shortcut the user can give another key.
#pragma once

#include "PCPersona.h"

class JXPersona : public PCPersona {
 public:
  JXPersona();

  PCSubView* createSubView() override;
  void info(KTZPluginInfo& info, KTZPluginPersonality& personality) override;
  QString displayName() const override;
  QString productKey() const override;
  // The sky settings, through the edit controller.
  void reset() override;
  // The presets tab selected, the filters tab hidden; the preview toggle left as it is. 0.
  int updatePresetTabs() override;
};
