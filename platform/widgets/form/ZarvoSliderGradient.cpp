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
  return QStringLiteral("QSlider::groove:horizontal { height: 4px; background: qlineargradient(x1:0, y1:0, x2:1, y2:0%1); }")
      .arg(stops);
}
