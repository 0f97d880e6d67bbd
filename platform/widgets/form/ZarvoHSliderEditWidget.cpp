// The pane forms' slider with the slider interface.
#include "ZarvoHSliderEditWidget.h"

#include <QSlider>

#include "ZarvoSliderGradient.h"

// Adapts the slider base to the slider interface by forwarding to the inner slider and caption;
// the colours are kept beside the style sheet built from them so they can be read back.
ZarvoHSliderEditWidget::ZarvoHSliderEditWidget(QWidget* parent) : ZarvoHSliderEditWidgetBase(parent) {}
ZarvoHSliderEditWidget::~ZarvoHSliderEditWidget() = default;

void ZarvoHSliderEditWidget::setGradientColors(const QList<QColor>& colors) {
  fColors = colors;
  slider()->setStyleSheet(ZarvoSliderGradientStyleSheet(colors));
}

void ZarvoHSliderEditWidget::setActivated(bool activated) { slider()->setEnabled(activated); }

ZarvoGradientHSliderEditWidget::ZarvoGradientHSliderEditWidget(QWidget* parent) : ZarvoHSliderEditWidget(parent) {}
ZarvoGradientHSliderEditWidget::~ZarvoGradientHSliderEditWidget() = default;
