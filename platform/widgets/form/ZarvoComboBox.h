// The widget set's plain combo box of the panes and dialogs, over the widget set's combo box
// base.
#pragma once

#include "ZarvoComboBoxBase.h"

class ZarvoComboBox : public ZarvoComboBoxBase {
  Q_OBJECT

 public:
  explicit ZarvoComboBox(QWidget* parent = nullptr);
  ~ZarvoComboBox() override;
};
