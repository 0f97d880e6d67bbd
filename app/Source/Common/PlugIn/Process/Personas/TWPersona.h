// The effects persona: stylising, colour and detail effects stacked on the photo; second on the
// module bar, with the presets and filters tabs, remembering which of the two the user left open.
#pragma once

#include "PCPersona.h"

class TWPersona : public PCPersona {
 public:
  TWPersona();

  PCSubView* createSubView() override;
  void info(KTZPluginInfo& info, KTZPluginPersonality& personality) override;
  QString displayName() const override;
  QString productKey() const override;
  // The effects settings, through the edit controller.
  void reset() override;
  // Shows "Filters" and "preview_toggle", then selects "Filters" and "Presets". 0.
  int updatePresetTabs() override;
  // Selects the tab stored when the persona was last left, then the base's activation; the
  // filters browser's style pictures are then made from the open photo.
  int activate() override;
  // Stores "Presets" when it is selected, else "Filters". 0.
  int deactivate() override;

  void restoreBrowserTabInfo();
  void persistBrowserTabInfo();
  // The main window's style previews get a small copy of the open photo.
  void handStyleSource();
};
