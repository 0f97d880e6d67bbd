// The widget set's numeric line edit for fractional values: a range, a number of decimals, the
// value in the user's locale, and signals while the number is typed and when it is entered.
#pragma once

#include <QLineEdit>

class ZarvoDoubleLineEditBase : public QLineEdit {
  Q_OBJECT

 public:
  explicit ZarvoDoubleLineEditBase(QWidget* parent = nullptr);
  ~ZarvoDoubleLineEditBase() override;

  void setMinimum(double minimum);
  double minimum() const { return fMinimum; }
  void setMaximum(double maximum);
  double maximum() const { return fMaximum; }
  void setRange(double minimum, double maximum);
  // Decimals shown and accepted (2 at first).
  void setDecimals(int decimals);
  int decimals() const { return fDecimals; }

  // The number the field shows (the user's locale, else C notation); 0 when it shows none.
  double value() const;
  // Shows value rounded to the decimals, without trailing zeros. A field whose text already
  // reads as that shown number keeps its text (so typing "2." is not cut back to "2"). Emits
  // nothing.
  void setValue(double value);
  // The text setValue would show for value.
  QString textForValue(double value) const;

 signals:
  // The number typed so far, at each edit that leaves a number in range.
  void valueChanging(double value);
  // The number entered (editing finished with a number in range).
  void valueChanged(double value);

 private:
  void UpdateValidator();
  bool Read(const QString& text, double* value) const;

  double fMinimum = 0;
  double fMaximum = 1e9;
  int fDecimals = 2;
};
