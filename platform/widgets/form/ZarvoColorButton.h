// The widget set's colour-label button of a photo in the info tab: the label's name ("Red",
// "Green" ...; empty for none) shown as its text over a swatch of the label's colour.
#pragma once

#include <QColor>
#include <QToolButton>

class ZarvoColorButton : public QToolButton {
  Q_OBJECT

 public:
  explicit ZarvoColorButton(QWidget* parent = nullptr);
  ~ZarvoColorButton() override;
  void setColorLabel(const QString& label);
  QString colorLabel() const { return fLabel; }
  // The swatch, checked or not; an invalid colour shows none.
  void setColor(const QColor& color);
  QColor color() const { return fColor; }

 signals:
  void colorLabelChanged(const QString& label);

 private:
  QString fLabel;
  QColor fColor;
};
