// The export metadata section and its JSON object with the block filter.
#include "HMExportMetadata.h"

#include <QJsonValue>

namespace {
bool Flag(const QJsonObject& object, const char* key) {
  const QJsonValue value = object.value(QLatin1String(key));
  return value.isBool() && value.toBool();
}
}  // namespace

const char* HMExportMetadata::blockKey(Block block) {
  static const char* const kKeys[kBlockCount] = {"keywords",     "descriptions", "ratingsLabels",  "EXIF_UserComments",
                                                 "EXIF_GPS",     "IPTC_Contact", "IPTC_Content",   "IPTC_Image",
                                                 "IPTC_Status",  "IPTC_Copyright", "cameraInfo"};
  return block >= 0 && block < kBlockCount ? kKeys[block] : "";
}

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
  QJsonObject filter;
  for (int i = 0; i < kBlockCount; ++i) filter.insert(QLatin1String(blockKey(Block(i))), fBlocks[i]);
  return QJsonObject{{QStringLiteral("enabled"), fEnabled},
                     {QStringLiteral("expanded"), fExpanded},
                     {QStringLiteral("removeUnmanagedXMP"), fRemoveUnmanagedXMP},
                     {QStringLiteral("presetGuid"), QString::fromStdString(fPresetGuid)},
                     {QStringLiteral("filter"), filter}};
}

int HMExportMetadata::fromJson(const QJsonObject& object) {
  fEnabled = Flag(object, "enabled");
  fExpanded = Flag(object, "expanded");
  fRemoveUnmanagedXMP = Flag(object, "removeUnmanagedXMP");
  const QJsonValue guid = object.value(QLatin1String("presetGuid"));
  fPresetGuid = guid.isString() ? guid.toString().toStdString() : std::string();
  const QJsonObject filter = object.value(QLatin1String("filter")).toObject();
  for (int i = 0; i < kBlockCount; ++i) fBlocks[i] = Flag(filter, blockKey(Block(i)));
  return 0;
}
