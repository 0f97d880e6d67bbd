// The style sheet of a slider track drawn as a gradient of colour stops, shared by the widget
// set's pane sliders.
#pragma once

#include <QColor>
#include <QList>
#include <QString>

// Empty for fewer than one stop (the plain track).
QString ZarvoSliderGradientStyleSheet(const QList<QColor>& colors);
