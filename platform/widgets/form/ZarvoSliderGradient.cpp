// The gradient track's style sheet.
#include "ZarvoSliderGradient.h"

QString ZarvoSliderGradientStyleSheet(const QList<QColor>& colors) {
  if (colors.isEmpty()) return QString();
  QString stops;
  const int n = int(colors.size());
  for (int i = 0; i < n; ++i) {
    const double at = n == 1 ? 0.0 : double(i) / double(n - 1);
    stops += QStringLiteral(", stop:%1 %2").arg(at).arg(colors[i].name());
  }
  // A style sheet that draws the groove draws the handle too, or none shows (and none can be
  // grabbed): the handle is the plain slider's, a dark block with a light edge.
  return QStringLiteral(
             "QSlider::groove:horizontal { height: 4px; background: qlineargradient(x1:0, y1:0, x2:1, y2:0%1); }"
             " QSlider::handle:horizontal { width: 8px; margin: -7px 0; background: #3c3c3c;"
             " border: 1px solid #8c8c8c; border-radius: 2px; }")
      .arg(stops);
}
