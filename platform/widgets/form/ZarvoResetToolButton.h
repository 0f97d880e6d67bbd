// The widget set's reset button of a pane header: a small tool button with the reset sign whose
// click asks its pane to put its settings back at their defaults.
#pragma once

#include "ZarvoToolButton.h"

class ZarvoResetToolButton : public ZarvoToolButton {
  Q_OBJECT

 public:
  explicit ZarvoResetToolButton(QWidget* parent = nullptr);
  ~ZarvoResetToolButton() override;
};
