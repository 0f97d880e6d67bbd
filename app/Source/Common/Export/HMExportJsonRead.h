// The export records' JSON reads: a value of the key when it has the JSON type asked for, else
// the key's read default.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace HMExportJsonRead {

inline bool flag(const QJsonObject& object, const char* key, bool fallback) {
  const QJsonValue value = object.value(QLatin1String(key));
  return value.isBool() ? value.toBool() : fallback;
}
inline double number(const QJsonObject& object, const char* key, double fallback) {
  const QJsonValue value = object.value(QLatin1String(key));
  return value.isDouble() ? value.toDouble() : fallback;
}
inline int integer(const QJsonObject& object, const char* key, int fallback) {
  const QJsonValue value = object.value(QLatin1String(key));
  return value.isDouble() ? value.toInt(fallback) : fallback;
}
inline QString text(const QJsonObject& object, const char* key) {
  const QJsonValue value = object.value(QLatin1String(key));
  return value.isString() ? value.toString() : QString();
}

}  // namespace HMExportJsonRead
