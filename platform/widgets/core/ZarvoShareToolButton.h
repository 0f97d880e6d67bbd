// The widget set's share button: a tool button whose menu lists the sharing services; it is
// switched on and off through its own enabling operation.
#pragma once

#include "ZarvoToolButton.h"

class ZarvoShareToolButton : public ZarvoToolButton {
  Q_OBJECT

 public:
  explicit ZarvoShareToolButton(QWidget* parent = nullptr);
  ~ZarvoShareToolButton() override;

  void setButtonEnabled(bool on) override;
  bool buttonEnabled() const { return isEnabled(); }
};
