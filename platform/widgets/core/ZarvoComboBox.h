// The widget set's combo box of forms and dialogs, with the drawing style the style sheets
// select it by (0 the plain box).
#pragma once

#include "ZarvoComboBoxBase.h"

class ZarvoComboBox : public ZarvoComboBoxBase {
  Q_OBJECT
  Q_PROPERTY(int comboStyle READ comboStyle WRITE setComboStyle)

 public:
  explicit ZarvoComboBox(QWidget* parent = nullptr);

  void setComboStyle(int style) { fComboStyle = style; }
  int comboStyle() const { return fComboStyle; }

 private:
  int fComboStyle = 0;
};
