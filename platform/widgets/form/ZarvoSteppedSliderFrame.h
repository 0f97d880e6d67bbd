// The common frame of the widget set's stepped sliders: a slider over the positions of a value
// table (its own number hidden) and a number field of the slider's own, with the slider
// interface; the kinds of value (whole, fractional) are the subclasses'.
#pragma once

#include <QList>
#include <QWidget>

#include "IQVSliderWidget.h"

class QLabel;
class QLineEdit;
class ZarvoHSliderEditWidgetBase;

class ZarvoSteppedSliderFrame : public QWidget, public IQVSliderWidget {
  Q_OBJECT

 public:
  explicit ZarvoSteppedSliderFrame(QWidget* parent = nullptr);
  ~ZarvoSteppedSliderFrame() override;

  QLabel* label() const;
  QLineEdit* lineEdit() const { return fEdit; }
  ZarvoHSliderEditWidgetBase* positions() const { return fSlider; }

  void setGradientColors(const QList<QColor>& colors) override;
  QList<QColor> gradientColors() const override { return fColors; }
  void setActivated(bool activated) override;
  void setSliderLabelText(const QString& text) override;
  QString sliderLabelText() const override;

 signals:
  void labelDoubleClicked();

 protected:
  // The table's length changed: the slider's positions follow (index shown).
  void setPositionCount(int count, int index);
  // The subclass's value at the current position moved or settled, or was typed.
  virtual void positionMoving() = 0;
  virtual void positionSettled() = 0;
  virtual void takeEditText() = 0;

  ZarvoHSliderEditWidgetBase* fSlider;  // its positions are indexes into the table
  QLineEdit* fEdit;

 private:
  QList<QColor> fColors;
};
