// The widget set's secondary button of the right footer (cancel, reset, sync): a framed push
// button in the theme's colours.
#pragma once

#include "ZarvoButton.h"

class ZarvoCloseCancelButton : public ZarvoButton {
  Q_OBJECT

 public:
  explicit ZarvoCloseCancelButton(QWidget* parent = nullptr);
  ~ZarvoCloseCancelButton() override;
};
