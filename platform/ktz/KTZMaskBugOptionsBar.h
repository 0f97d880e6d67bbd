// The module framework's mask bug bar: the widget set's bar with its preset popup filled, one
// entry for no preset and one for each shipped preset, in their numbers' order.
#pragma once

#include "KTZMaskBugPreset.h"
#include "ZarvoMaskingBugOptionsBar.h"

class KTZMaskBugOptionsBar : public ZarvoMaskingBugOptionsBar {
  Q_OBJECT

 public:
  explicit KTZMaskBugOptionsBar(QWidget* parent = nullptr);
  ~KTZMaskBugOptionsBar() override;

  // The popup's text for a preset ("Custom" for none); empty outside 0..kKTZMaskBugPresetCount.
  static QString presetTitle(KTZMaskBugPreset preset);
};
