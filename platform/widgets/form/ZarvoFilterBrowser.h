// The widget set's filters browser of the left panel: the preset browser over the effects styles,
// with the style-preview switch (a description and preview of the selected filter) it announces.
#pragma once

#include "ZarvoPresetBrowser.h"

class ZarvoFilterBrowser : public ZarvoPresetBrowser {
  Q_OBJECT

 public:
  ZarvoFilterBrowser(QWidget* parent, int flags, bool compact);
  ~ZarvoFilterBrowser() override;

  bool isCompact() const { return fCompact; }
  bool isStylePreviewEnabled() const { return fStylePreview; }
  // Sets the switch without announcing it.
  void setStylePreviewEnabled(bool on) { fStylePreview = on; }

 public slots:
  // Flips the switch and announces the new state.
  void toggleFilterStylePreview();

 signals:
  void filterStylePreviewSettingChanged(bool enabled);

 private:
  bool fCompact = false;
  bool fStylePreview = false;
};
