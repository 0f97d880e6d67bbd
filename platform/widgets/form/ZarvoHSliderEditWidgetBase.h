// The widget set's slider with a caption and a numeric edit beside it: caption label, horizontal
// slider and whole-number edit kept on one value; moving steps and the settled value apart.
#pragma once

#include <QWidget>

#include "ZarvoLabel.h"

class QDoubleValidator;

class QSlider;
class ZarvoIntLineEditBase;

class ZarvoHSliderEditWidgetBase : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
  Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
  Q_PROPERTY(QString labelText READ labelText WRITE setLabelText)

 public:
  explicit ZarvoHSliderEditWidgetBase(QWidget* parent = nullptr);
  ~ZarvoHSliderEditWidgetBase() override;

  int minimum() const;
  int maximum() const;
  void setMinimum(int minimum);
  void setMaximum(int maximum);
  void setRange(int minimum, int maximum);
  int value() const;
  // Sets the value without valueChanging or valueChanged.
  void setValueAndBlockSignals(int value);
  QString labelText() const;
  void setLabelText(const QString& text);
  void setLabelObjectName(const QString& name);
  // The number field shows the position divided by 10^decimals with that many decimals (a
  // slider over hundredths shows 0.35 for 35) and reads typed numbers the same way; 0 default.
  void setDecimals(int decimals);
  int decimals() const { return fDecimals; }
  // The step of one arrow key press (the slider's single step).
  void setKeyPressIncrement(int increment);
  // The caption (double-click and, when switched on, press-and-hold reach labelDoubleClicked and
  // the label's own hold signals).
  ZarvoLabel* label() const { return fLabel; }
  QSlider* slider() const { return fSlider; }
  ZarvoIntLineEditBase* lineEdit() const { return fEdit; }

 public slots:
  // Kept inside the range; a settled change (valueChanged when the value moved).
  void setValue(int value);

 signals:
  // Every step of a drag or a held key.
  void valueChanging(int value);
  // Once when the value settles: the drag's release, a typed value, a single key press, a click.
  void valueChanged(int value);
  void labelDoubleClicked();
  void sliderPressed();
  void sliderReleased();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showValueInEdit(int value);
  void takeEditText();
  void onSliderValue(int value);

  ZarvoLabel* fLabel;
  QSlider* fSlider;
  ZarvoIntLineEditBase* fEdit;
  QDoubleValidator* fDoubleValidator = nullptr;  // with decimals
  int fDecimals = 0;
  bool fKeyRepeating = false;   // a held key moves the slider
  bool fMovedWhileDown = false;  // the drag or held key moved the value
};
