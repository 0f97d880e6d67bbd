// The widget set's plain combo box, the base of its own and the application's combo boxes:
// a QComboBox that takes the focus by tab and click (not by the mouse wheel).
#pragma once

#include <QComboBox>

class ZarvoComboBoxBase : public QComboBox {
  Q_OBJECT

 public:
  explicit ZarvoComboBoxBase(QWidget* parent = nullptr);
};
