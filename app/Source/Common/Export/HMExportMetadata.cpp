// The export metadata section and its JSON object with the block filter.
#include "HMExportMetadata.h"

#include <QJsonValue>

namespace {
bool Flag(const QJsonObject& object, const char* key) {
  const QJsonValue value = object.value(QLatin1String(key));
  return value.isBool() && value.toBool();
}
}  // namespace

HMExportMetadata* HMExportMetadata::copy() const {
  auto* made = new HMExportMetadata();
  made->fEnabled = fEnabled;
  made->fExpanded = fExpanded;
  made->fRemoveUnmanagedXMP = fRemoveUnmanagedXMP;
  made->fPresetGuid = fPresetGuid;
  made->fBlocks = fBlocks;
  return made;
}

QJsonObject HMExportMetadata::toJson() const {
  return QJsonObject{{QStringLiteral("enabled"), fEnabled},
                     {QStringLiteral("expanded"), fExpanded},
                     {QStringLiteral("removeUnmanagedXMP"), fRemoveUnmanagedXMP},
                     {QStringLiteral("presetGuid"), QString::fromStdString(fPresetGuid)},
                     {QStringLiteral("filter"), fBlocks.toJson()}};
}

int HMExportMetadata::fromJson(const QJsonObject& object) {
  fEnabled = Flag(object, "enabled");
  fExpanded = Flag(object, "expanded");
  fRemoveUnmanagedXMP = Flag(object, "removeUnmanagedXMP");
  const QJsonValue guid = object.value(QLatin1String("presetGuid"));
  fPresetGuid = guid.isString() ? guid.toString().toStdString() : std::string();
  // A filter that is missing or no object reads as an empty one: every block off.
  return fBlocks.fromJson(object.value(QLatin1String("filter")).toObject());
}
