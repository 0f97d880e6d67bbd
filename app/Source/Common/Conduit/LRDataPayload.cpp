// The readings of a host's develop settings: text, numbers and flags of the camera-raw keys, and
// the white balance and orientation the host wrote.
#include "LRDataPayload.h"

#include <cmath>

namespace {
int PayloadInteger(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  return ok ? value : 0;
}
}  // namespace

QString LRDataPayload::text(const QString& key) const {
  const auto it = crs.constFind(key);
  if (it == crs.constEnd()) return QString();
  const QVariant& value = it.value();
  const int type = value.metaType().id();
  if (type == QMetaType::QVariantList || type == QMetaType::QStringList || type == QMetaType::QVariantMap) {
    return QString();
  }
  return value.toString();
}

float LRDataPayload::number(const QString& key) const {
  const float value = text(key).toFloat();
  return std::isfinite(value) ? value : 0.0f;
}

bool LRDataPayload::flag(const QString& key) const { return text(key) == QLatin1String("true"); }

int LRDataPayload::temperature() const {
  if (has(QStringLiteral("Temperature"))) return PayloadInteger(text(QStringLiteral("Temperature")));
  if (has(QStringLiteral("IncrementalTemperature"))) return PayloadInteger(text(QStringLiteral("IncrementalTemperature")));
  return 0;
}

int LRDataPayload::tint() const {
  if (has(QStringLiteral("Tint"))) {
    const float value = number(QStringLiteral("Tint"));
    // Beyond an int's range the host's value means nothing: 0.
    return std::fabs(value) < 2.0e9f ? int(std::trunc(value)) : 0;
  }
  if (has(QStringLiteral("IncrementalTint"))) return PayloadInteger(text(QStringLiteral("IncrementalTint")));
  return 0;
}

int LRDataPayload::rotation() const {
  const QString orientation = text(QStringLiteral("orientation"));
  if (orientation == QLatin1String("BC")) return 6;
  if (orientation == QLatin1String("CD")) return 3;
  if (orientation == QLatin1String("DA")) return 8;
  return 1;
}
