// The widget set's stepped slider: a slider over a table of whole-number values (not evenly
// spaced), with caption and number; it reports values, never positions.
#pragma once

#include <QList>

#include "ZarvoSteppedSliderFrame.h"

class ZarvoSteppedHSliderEditWidgetBase : public ZarvoSteppedSliderFrame {
  Q_OBJECT

 public:
  explicit ZarvoSteppedHSliderEditWidgetBase(QWidget* parent = nullptr);
  ~ZarvoSteppedHSliderEditWidgetBase() override;

  // The table of values, smallest first, and the index shown.
  void setSteppedValues(const QList<int>& values, int index);
  const QList<int>& steppedValues() const { return fValues; }
  // The built-in tables.
  void initMinus100toPlus100SteppedValues();
  void initMinus400toPlus400SteppedValues();
  void init0to100SteppedValues();
  void init0to200SteppedValues();
  void init0to64SteppedValues();

  int value() const;
  // The table's value nearest to the one given (a settled change).
  void setValue(int value);
  void setValueAndBlockSignals(int value);

 signals:
  void valueChanging(int value);
  void valueChanged(int value);

 protected:
  void positionMoving() override;
  void positionSettled() override;
  void takeEditText() override;

 private:
  int indexOf(int value) const;
  void showValue();

  QList<int> fValues;
};

class ZarvoSteppedHSliderEditWidget : public ZarvoSteppedHSliderEditWidgetBase {
  Q_OBJECT

 public:
  explicit ZarvoSteppedHSliderEditWidget(QWidget* parent = nullptr) : ZarvoSteppedHSliderEditWidgetBase(parent) {}
};

class ZarvoGradientSteppedHSliderEditWidget : public ZarvoSteppedHSliderEditWidgetBase {
  Q_OBJECT

 public:
  explicit ZarvoGradientSteppedHSliderEditWidget(QWidget* parent = nullptr)
      : ZarvoSteppedHSliderEditWidgetBase(parent) {}
};
