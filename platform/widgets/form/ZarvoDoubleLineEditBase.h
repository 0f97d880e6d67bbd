// The widget set's numeric line edit for fractional numbers: a line edit with a decimal
// validator over a range and a number of decimals.
#pragma once

#include <QLineEdit>

class QDoubleValidator;

class ZarvoDoubleLineEditBase : public QLineEdit {
  Q_OBJECT

 public:
  explicit ZarvoDoubleLineEditBase(QWidget* parent = nullptr);
  ~ZarvoDoubleLineEditBase() override;

  void setRange(double minimum, double maximum, int decimals);
  double minimum() const;
  double maximum() const;
  int decimals() const;
  // The number shown (C locale, as the validator reads it); 0 when the text is no number.
  double value() const;
  void setValue(double value);

 private:
  QDoubleValidator* fValidator;
};
