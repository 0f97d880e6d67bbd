// The widget set's size slider.
#include "ZarvoSmallBigSliderWidget.h"

ZarvoSmallBigSliderWidget::ZarvoSmallBigSliderWidget(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

ZarvoSmallBigSliderWidget::~ZarvoSmallBigSliderWidget() = default;
