// The widget set's primary button of the right footer ("Done"): a framed push button in the
// accent colour.
#pragma once

#include "ZarvoButton.h"

class ZarvoSaveButton : public ZarvoButton {
  Q_OBJECT

 public:
  explicit ZarvoSaveButton(QWidget* parent = nullptr);
  ~ZarvoSaveButton() override;
};
