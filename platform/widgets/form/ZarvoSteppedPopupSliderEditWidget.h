// The widget set's stepped popup slider: a stepped slider (a table of values) whose slider lies
// in a popup; a double click on the caption gives back the default value.
#pragma once

#include "ZarvoSteppedHSliderEditWidgetBase.h"

class ZarvoSliderPopup;

class ZarvoSteppedPopupSliderEditWidget : public ZarvoSteppedHSliderEditWidgetBase {
  Q_OBJECT

 public:
  explicit ZarvoSteppedPopupSliderEditWidget(QWidget* parent = nullptr);
  ~ZarvoSteppedPopupSliderEditWidget() override;

  // The value a double click on the caption restores (the table's nearest, a settled change);
  // the table's first at first.
  void setDefaultValue(int value);
  int defaultValue() const { return fDefault; }
  // The table's values below minimum are dropped (the value shown moved up when it was one).
  void setMinimum(int minimum);
  ZarvoSliderPopup* popup() const { return fPopup; }

 private:
  ZarvoSliderPopup* fPopup;
  int fDefault = 0;
  bool fHasDefault = false;
};
