// One layer of an old effects preset: its settings and typed reads.
#include "TWFilterData.h"

#include <cmath>

// Keeps the settings of one legacy layer in a map and gives typed reads over it. The constructor
// and initWithPresetData fill the map, and the readers look keys up without changing it. An absent
// key or a value of another type gives the fallback or an empty container, so callers need no
// check of their own.
const QString TWFilterData::kPresetDisplayNameKey = QStringLiteral("presetDisplayName");

TWFilterData::TWFilterData(int typeID, const QString& filterDataID, const QString& presetName)
    : fTypeID(typeID), fFilterDataID(filterDataID), fPresetName(presetName) {
  fValues.insert(kPresetDisplayNameKey, presetName);
}

TWFilterData::~TWFilterData() = default;

// Replaces all earlier values, the constructor's included. The display name is written back even
// when it is empty, so has() finds its key afterwards.
void TWFilterData::initWithPresetData(const QVariantMap& layer) {
  fValues = layer;
  QString display = layer.value(kPresetDisplayNameKey).toString();
  if (display.isEmpty()) display = layer.value(QStringLiteral("presetName")).toString();
  fValues.insert(kPresetDisplayNameKey, display);
}

namespace {

// A string such as "12" is no number here, although QVariant could convert it.
bool TWFilterDataIsNumber(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

}  // namespace

int TWFilterData::intValue(const QString& key, int fallback) const {
  const QVariant value = fValues.value(key);
  if (!TWFilterDataIsNumber(value)) return fallback;
  const double number = value.toDouble();
  if (!std::isfinite(number)) return fallback;
  // Converting a double outside the int range is undefined, so it is clamped first: 3e9 gives
  // 2147483647. Values in range are cut toward zero, 2.9 to 2.
  if (number >= 2147483647.0) return 2147483647;
  if (number <= -2147483648.0) return -2147483647 - 1;
  return int(number);
}

float TWFilterData::floatValue(const QString& key, float fallback) const {
  const QVariant value = fValues.value(key);
  if (!TWFilterDataIsNumber(value)) return fallback;
  const double number = value.toDouble();
  return std::isfinite(number) ? float(number) : fallback;
}

bool TWFilterData::boolValue(const QString& key, bool fallback) const {
  const QVariant value = fValues.value(key);
  if (!TWFilterDataIsNumber(value)) return fallback;
  // 0.5 is true here, while intValue reads it as 0.
  return value.toDouble() != 0.0;
}

QString TWFilterData::stringValue(const QString& key, const QString& fallback) const {
  const QVariant value = fValues.value(key);
  return value.typeId() == QMetaType::QString ? value.toString() : fallback;
}

QVariantList TWFilterData::listValue(const QString& key) const {
  const QVariant value = fValues.value(key);
  return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

QVariantMap TWFilterData::mapValue(const QString& key) const {
  const QVariant value = fValues.value(key);
  return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}
