// The widget set's controls panel.
#include "ZarvoPaneControlsWidget.h"

ZarvoPaneControlsWidget::ZarvoPaneControlsWidget(QWidget* parent) : QWidget(parent) {}

ZarvoPaneControlsWidget::~ZarvoPaneControlsWidget() = default;
