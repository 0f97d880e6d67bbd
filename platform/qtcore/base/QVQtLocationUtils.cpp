// Reading and labelling positions, altitudes and directions typed as text.
#include "QVQtLocationUtils.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

// One coordinate: degrees with optional minutes and seconds, or decimal degrees, with an
// optional hemisphere letter before or after.
const QString kLocCoordinate = QStringLiteral(
    "([NSEW])?\\s*([+-]?\\d{1,3}(?:\\.\\d+)?)\\s*(?:°|º|\\s(?=\\d))?\\s*"
    "(?:(\\d{1,2}(?:\\.\\d+)?)\\s*(?:'|′|’)\\s*"
    "(?:(\\d{1,2}(?:\\.\\d+)?)\\s*(?:\"|″|”|'')\\s*)?)?"
    "([NSEW])?");

struct LocCoordinate {
  double value = 0;
  QChar hemisphere;
};

bool LocReadCoordinate(const QRegularExpressionMatch& m, int first, LocCoordinate& out) {
  const QString before = m.captured(first), after = m.captured(first + 4);
  if (!before.isEmpty() && !after.isEmpty()) return false;
  const QString degrees = m.captured(first + 1), minutes = m.captured(first + 2), seconds = m.captured(first + 3);
  bool ok = false;
  double value = degrees.toDouble(&ok);
  if (!ok) return false;
  const bool signedValue = value < 0 || degrees.startsWith(QLatin1Char('-'));
  const bool hasHemisphere = !before.isEmpty() || !after.isEmpty();
  // Minutes and seconds go with whole degrees only; a hemisphere letter with no sign.
  if (!minutes.isEmpty() && degrees.contains(QLatin1Char('.'))) return false;
  if (hasHemisphere && (signedValue || degrees.startsWith(QLatin1Char('+')))) return false;
  double extra = 0;
  if (!minutes.isEmpty()) {
    const double m2 = minutes.toDouble();
    if (m2 >= 60) return false;
    if (!seconds.isEmpty() && minutes.contains(QLatin1Char('.'))) return false;
    const double s = seconds.isEmpty() ? 0 : seconds.toDouble();
    if (s >= 60) return false;
    extra = m2 / 60.0 + s / 3600.0;
  }
  value = std::fabs(value) + extra;
  if (signedValue) value = -value;
  out.hemisphere = hasHemisphere ? (before.isEmpty() ? after[0] : before[0]) : QChar();
  if (out.hemisphere == QLatin1Char('S') || out.hemisphere == QLatin1Char('W')) value = -value;
  out.value = value;
  return true;
}

struct LocCompassPoint {
  const char* abbreviation;
  const char* name;
};

// The 16 points clockwise from north, 22.5° apart.
const LocCompassPoint kLocPoints[16] = {
    {"N", "North"},       {"NNE", "North-North-East"}, {"NE", "North-East"}, {"ENE", "East-North-East"},
    {"E", "East"},        {"ESE", "East-South-East"},  {"SE", "South-East"}, {"SSE", "South-South-East"},
    {"S", "South"},       {"SSW", "South-South-West"}, {"SW", "South-West"}, {"WSW", "West-South-West"},
    {"W", "West"},        {"WNW", "West-North-West"},  {"NW", "North-West"}, {"NNW", "North-North-West"}};

QString LocSqueezed(QString text) {
  text.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
  return text.toLower();
}

}  // namespace

namespace QVQtLocationUtils {

bool parseGPS(const QString& text, double& latitude, double& longitude) {
  static const QRegularExpression kPosition(QStringLiteral("^\\s*") + kLocCoordinate +
                                            QStringLiteral("\\s*(?:,\\s*|\\s+)") + kLocCoordinate +
                                            QStringLiteral("\\s*$"));
  const QRegularExpressionMatch m = kPosition.match(text.toUpper());
  if (!m.hasMatch()) return false;
  LocCoordinate lat, lon;
  if (!LocReadCoordinate(m, 1, lat) || !LocReadCoordinate(m, 6, lon)) return false;
  // Written longitude first ("2°21'E 48°51'N"): the letters say which is which.
  const auto isLongitude = [](QChar c) { return c == QLatin1Char('E') || c == QLatin1Char('W'); };
  const auto isLatitude = [](QChar c) { return c == QLatin1Char('N') || c == QLatin1Char('S'); };
  if (isLongitude(lat.hemisphere) && (lon.hemisphere.isNull() || isLatitude(lon.hemisphere))) std::swap(lat, lon);
  if (isLongitude(lat.hemisphere) || isLatitude(lon.hemisphere)) return false;
  if (std::fabs(lat.value) > 90.0 || std::fabs(lon.value) > 180.0) return false;
  latitude = lat.value;
  longitude = lon.value;
  return true;
}

QString formatGPS(double latitude, double longitude) {
  return QStringLiteral("%1, %2").arg(latitude, 0, 'f', 6).arg(longitude, 0, 'f', 6);
}

int getNormalizedGpsString(const QString& text, QString& normalized) {
  double latitude = 0, longitude = 0;
  if (!parseGPS(text, latitude, longitude)) return 1006;
  normalized = formatGPS(latitude, longitude);
  return 0;
}

bool altitudeTextToValue(const QString& text, double& metres) {
  static const QRegularExpression kAltitude(
      QStringLiteral("^\\s*([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+))\\s*(?:m|meters|metres)?\\s*$"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = kAltitude.match(text);
  if (!m.hasMatch()) return false;
  bool ok = false;
  const double value = m.captured(1).toDouble(&ok);
  if (!ok || !std::isfinite(value) || value < -99999.0 || value > 99999.0) return false;
  metres = value;
  return true;
}

bool directionTextToValue(const QString& text, double& degrees) {
  static const QRegularExpression kDegrees(QStringLiteral("^\\s*(\\d+(?:\\.\\d*)?|\\.\\d+)\\s*°?\\s*$"));
  const QRegularExpressionMatch m = kDegrees.match(text);
  if (m.hasMatch()) {
    const double value = m.captured(1).toDouble();
    if (value > 360.0) return false;
    degrees = value;
    return true;
  }
  const QString squeezed = LocSqueezed(text.trimmed());
  if (squeezed.isEmpty()) return false;
  for (int i = 0; i < 16; ++i) {
    if (squeezed == QString::fromLatin1(kLocPoints[i].abbreviation).toLower() ||
        squeezed == LocSqueezed(QLatin1String(kLocPoints[i].name))) {
      degrees = i * 22.5;
      return true;
    }
  }
  return false;
}

QString directionValueToLabel(double degrees) {
  if (!std::isfinite(degrees) || degrees < 0 || degrees > 360.0) return QString();
  const int point = int(std::floor(degrees / 22.5 + 0.5)) % 16;
  return QStringLiteral("%1° %2").arg(QString::number(degrees, 'g', 5), QLatin1String(kLocPoints[point].abbreviation));
}

}  // namespace QVQtLocationUtils
