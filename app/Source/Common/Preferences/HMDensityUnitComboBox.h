// The unit of a document's resolution (pixels per inch or per centimetre) as a combo box whose
// rows carry the density unit codes; the dialogs that place it use codes, never texts.
#pragma once

#include "KTZHostTypes.h"
#include "ZarvoComboBoxBase.h"

class HMDensityUnitComboBox : public ZarvoComboBoxBase {
  Q_OBJECT

 public:
  explicit HMDensityUnitComboBox(QWidget* parent = nullptr);
  ~HMDensityUnitComboBox() override;

  // The density unit of the current row (1 per inch, 2 per centimetre).
  QVDensityUnits densityUnit() const;
  // The density unit of the given row, 0 or 1.
  static QVDensityUnits densityUnit(int row);

 public slots:
  // Selects the first row with this unit; a unit no row has (0, none) changes nothing.
  void setDensityUnit(QVDensityUnits unit);

 signals:
  void densityUnitChanged(char unit);

 private slots:
  void onDensityUnitIndexChanged(int row);
};
