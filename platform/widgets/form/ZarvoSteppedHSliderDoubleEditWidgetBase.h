// The widget set's stepped slider of fractional values: a slider over a table of values shown
// with a number of decimals, with caption and number; it reports values, never positions.
#pragma once

#include <QList>

#include "ZarvoSteppedSliderFrame.h"

class ZarvoSteppedHSliderDoubleEditWidgetBase : public ZarvoSteppedSliderFrame {
  Q_OBJECT

 public:
  explicit ZarvoSteppedHSliderDoubleEditWidgetBase(QWidget* parent = nullptr);
  ~ZarvoSteppedHSliderDoubleEditWidgetBase() override;

  // The table of n values, smallest first, shown with the decimals.
  void setSteppedValues(const double* values, int n, int decimals);
  const QList<double>& steppedValues() const { return fValues; }
  int decimals() const { return fDecimals; }
  // The built-in table 0.1 ... 60.
  void initPoint1to60SteppedValues();

  double value() const;
  void setValue(double value);
  void setValueAndBlockSignals(double value);

 signals:
  void valueChanging(double value);
  void valueChanged(double value);

 protected:
  void positionMoving() override;
  void positionSettled() override;
  void takeEditText() override;

 private:
  int indexOf(double value) const;
  void showValue();

  QList<double> fValues;
  int fDecimals = 0;
};

class ZarvoSteppedHSliderDoubleEditWidget : public ZarvoSteppedHSliderDoubleEditWidgetBase {
  Q_OBJECT

 public:
  explicit ZarvoSteppedHSliderDoubleEditWidget(QWidget* parent = nullptr)
      : ZarvoSteppedHSliderDoubleEditWidgetBase(parent) {}
};

class ZarvoGradientSteppedHSliderDoubleEditWidget : public ZarvoSteppedHSliderDoubleEditWidgetBase {
  Q_OBJECT

 public:
  explicit ZarvoGradientSteppedHSliderDoubleEditWidget(QWidget* parent = nullptr)
      : ZarvoSteppedHSliderDoubleEditWidgetBase(parent) {}
};
