// The widget set's "Reset All" button of the right footer: puts every setting of the current
// photo or layer back.
#pragma once

#include "ZarvoButton.h"

class ZarvoResetAllButton : public ZarvoButton {
  Q_OBJECT

 public:
  explicit ZarvoResetAllButton(QWidget* parent = nullptr);
  ~ZarvoResetAllButton() override;
};
