// The widget set's before/after button of the editing footer: a checkable push button; checked
// shows the photo without the module's changes.
#pragma once

#include "ZarvoButton.h"

class ZarvoPreviewOriginalButton : public ZarvoButton {
  Q_OBJECT

 public:
  explicit ZarvoPreviewOriginalButton(QWidget* parent = nullptr);
  ~ZarvoPreviewOriginalButton() override;
};
