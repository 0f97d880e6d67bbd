// The widget set's stepped slider: a slider over a table of whole-number values (not evenly
// spaced), with caption and number; it reports values, never positions.
#pragma once

#include <QList>
#include <QWidget>

#include "IQVSliderWidget.h"

class QLabel;
class QLineEdit;
class ZarvoHSliderEditWidgetBase;

class ZarvoSteppedHSliderEditWidgetBase : public QWidget, public IQVSliderWidget {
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
  QLabel* label() const;
  QLineEdit* lineEdit() const { return fEdit; }
  ZarvoHSliderEditWidgetBase* positions() const { return fSlider; }

  void setGradientColors(const QList<QColor>& colors) override;
  QList<QColor> gradientColors() const override { return fColors; }
  void setActivated(bool activated) override;
  void setSliderLabelText(const QString& text) override;

 signals:
  void valueChanging(int value);
  void valueChanged(int value);
  void labelDoubleClicked();

 private:
  int indexOf(int value) const;
  void showValue();
  void takeEditText();

  ZarvoHSliderEditWidgetBase* fSlider;  // its positions are indexes into the table
  QLineEdit* fEdit;
  QList<int> fValues;
  QList<QColor> fColors;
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
