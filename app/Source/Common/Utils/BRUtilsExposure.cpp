// Browse utilities of exposure values: the shutter time and aperture texts the info navigator and
// the metadata pane show for the numbers the catalogue keeps.
#include <QLocale>
#include <QString>

#include <cmath>

#include "BRUtils.h"

QString BRUtils::formatShutterSpeed(double seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) return QString();
  if (seconds < 1.0) return QStringLiteral("1/%1 s").arg(qRound(1.0 / seconds));
  return QLocale().toString(seconds, 'g', 3) + QStringLiteral(" s");
}

QString BRUtils::formatAperture(double value) {
  if (!(value > 0) || !std::isfinite(value)) return QString();
  return QStringLiteral("f/") + QLocale().toString(value, 'f', 1);
}
