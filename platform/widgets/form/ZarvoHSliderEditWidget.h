// The pane forms' slider with caption and number: the widget set's slider base with the slider
// interface (gradient track, activation, caption).
#pragma once

#include "IQVSliderWidget.h"
#include "ZarvoHSliderEditWidgetBase.h"

class ZarvoHSliderEditWidget : public ZarvoHSliderEditWidgetBase, public IQVSliderWidget {
  Q_OBJECT

 public:
  explicit ZarvoHSliderEditWidget(QWidget* parent = nullptr);
  ~ZarvoHSliderEditWidget() override;

  void setGradientColors(const QList<QColor>& colors) override;
  QList<QColor> gradientColors() const override { return fColors; }
  void setActivated(bool activated) override;
  void setSliderLabelText(const QString& text) override { setLabelText(text); }
  QString sliderLabelText() const override { return labelText(); }

 private:
  QList<QColor> fColors;
};

// The same slider whose form gives it a gradient track.
class ZarvoGradientHSliderEditWidget : public ZarvoHSliderEditWidget {
  Q_OBJECT

 public:
  explicit ZarvoGradientHSliderEditWidget(QWidget* parent = nullptr);
  ~ZarvoGradientHSliderEditWidget() override;
};
