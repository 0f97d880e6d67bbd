// The widget set's size slider of the middle footer (thumbnail size, smooth zoom): a
// horizontal Qt slider between a small and a big mark.
#pragma once

#include <QSlider>

class ZarvoSmallBigSliderWidget : public QSlider {
  Q_OBJECT

 public:
  explicit ZarvoSmallBigSliderWidget(QWidget* parent = nullptr);
  ~ZarvoSmallBigSliderWidget() override;
};
