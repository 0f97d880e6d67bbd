// The widget set's slider with a caption and a numeric edit beside it: caption label, horizontal
// slider and whole-number edit kept on one value.
#pragma once

#include <QWidget>

class QLabel;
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
  QString labelText() const;
  void setLabelText(const QString& text);
  QLabel* label() const { return fLabel; }
  QSlider* slider() const { return fSlider; }
  ZarvoIntLineEditBase* lineEdit() const { return fEdit; }

 public slots:
  // Kept inside the range.
  void setValue(int value);

 signals:
  void valueChanged(int value);

 private:
  void showValueInEdit(int value);
  void takeEditText();

  QLabel* fLabel;
  QSlider* fSlider;
  ZarvoIntLineEditBase* fEdit;
};
