// The unit of a document's size (inches, centimetres, pixels) as a combo box whose rows carry
// the unit codes; the dialogs that place it read and set codes, never texts.
#pragma once

#include "ZarvoComboBoxBase.h"

class HMSizeUnitComboBox : public ZarvoComboBoxBase {
  Q_OBJECT

 public:
  explicit HMSizeUnitComboBox(QWidget* parent = nullptr);
  ~HMSizeUnitComboBox() override;

  // The unit code of the current row (1 inches, 2 cm, 3 pixels).
  char sizeUnit() const;
  // The unit code of the given row, 0 to 2.
  static char sizeUnit(int row);

 public slots:
  // Selects the first row with this code; a code no row has changes nothing.
  void setSizeUnit(char unit);

 signals:
  void sizeUnitChanged(char unit);

 private slots:
  void onSizeUnitIndexChanged(int row);
};
