// The widget set's popup slider: a caption and a number field in the row, the slider in a popup
// under them; a double click on the caption gives back the default value.
#pragma once

#include "ZarvoHSliderEditWidgetBase.h"

class ZarvoSliderPopup;

class ZarvoPopupSliderEditWidget : public ZarvoHSliderEditWidgetBase {
  Q_OBJECT

 public:
  explicit ZarvoPopupSliderEditWidget(QWidget* parent = nullptr);
  ~ZarvoPopupSliderEditWidget() override;

  // The value a double click on the caption restores (a settled change); the minimum at first.
  void setDefaultValue(int value);
  int defaultValue() const { return fDefault; }
  ZarvoSliderPopup* popup() const { return fPopup; }

 private:
  ZarvoSliderPopup* fPopup;
  int fDefault = 0;
  bool fHasDefault = false;
};
