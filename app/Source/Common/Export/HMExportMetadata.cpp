// The export metadata section and its JSON object with the block filter.
#include "HMExportMetadata.h"

#include <QJsonValue>

#include "HMExportJsonRead.h"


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
  fEnabled = HMExportJsonRead::flag(object, "enabled", false);
  fExpanded = HMExportJsonRead::flag(object, "expanded", false);
  fRemoveUnmanagedXMP = HMExportJsonRead::flag(object, "removeUnmanagedXMP", false);
  fPresetGuid = HMExportJsonRead::text(object, "presetGuid").toStdString();
  // A filter that is missing or no object reads as an empty one: every block off.
  return fBlocks.fromJson(object.value(QLatin1String("filter")).toObject());
}
