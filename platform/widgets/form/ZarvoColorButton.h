// The widget set's colour-label button of a photo in the info tab: the label's name ("Red",
// "Green" ...; empty for none) shown as its text.
#pragma once

#include <QToolButton>

class ZarvoColorButton : public QToolButton {
  Q_OBJECT

 public:
  explicit ZarvoColorButton(QWidget* parent = nullptr);
  ~ZarvoColorButton() override;
  void setColorLabel(const QString& label);
  QString colorLabel() const { return fLabel; }

 signals:
  void colorLabelChanged(const QString& label);

 private:
  QString fLabel;
};
