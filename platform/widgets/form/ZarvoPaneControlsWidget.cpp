// The widget set's controls panel.
#include "ZarvoPaneControlsWidget.h"

ZarvoPaneControlsWidget::ZarvoPaneControlsWidget(QWidget* parent) : QWidget(parent) {}

ZarvoPaneControlsWidget::~ZarvoPaneControlsWidget() = default;

void ZarvoPaneControlsWidget::setExpanded(bool expanded) {
  if (expanded == fExpanded) return;
  fExpanded = expanded;
  emit expandedChanged(expanded);
}

void ZarvoPaneControlsWidget::autoResizeHeightIncrement(int pixels) {
  fAutoResized += pixels;
  if (minimumHeight() + pixels >= 0) setMinimumHeight(minimumHeight() + pixels);
}
