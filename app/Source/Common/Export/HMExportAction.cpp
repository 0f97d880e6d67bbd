// The finish action's JSON object.
#include "HMExportAction.h"

#include <QJsonValue>

QJsonObject HMExportAction::toJson() const {
  return QJsonObject{{QStringLiteral("order"), fOrder},
                     {QStringLiteral("type"), fType},
                     {QStringLiteral("basis"), fBasis},
                     {QStringLiteral("data1"), fData1},
                     {QStringLiteral("time"), fTime}};
}

int HMExportAction::fromJson(const QJsonObject& object) {
  const auto number = [&](const char* key, int fallback) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? value.toInt(fallback) : fallback;
  };
  fOrder = number("order", 0);
  fType = number("type", 0);
  fBasis = number("basis", 0);
  fTime = number("time", kAfterExport);
  const QJsonValue data = object.value(QLatin1String("data1"));
  fData1 = data.isString() ? data.toString() : QString();
  return 0;
}
