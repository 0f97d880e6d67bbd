// The watermark preset's stored JSON form, read through the settings' bounded reader.
#include "HMWatermarkPreset2.h"

#include <QJsonObject>
#include <QJsonValue>

#include "HMSettingsStoredJson.h"
#include "QVLog.h"

// Turns the preset's stored fields into indented JSON and reads them back, with the same key names
// on both sides. Loading assigns the member fields one by one as it meets the keys, so a read that
// stops early leaves new and old values mixed. It does not start from the defaults either; a
// caller that wants them calls initDefaults first.
int HMWatermarkPreset2::createInfo(bool includeStyleID, QByteArray& out) const {
  QJsonObject info{{"version", 1},        {"image_name", fImageName}, {"user", fUser}, {"opacity", fOpacity},
                   {"size", fSize},       {"inset", fInset},          {"location", fLocation}};
  if (includeStyleID && !fStyleID.isEmpty()) info.insert("style_id", fStyleID);
  out = HMIndentedJson(info);
  return 0;
}

int HMWatermarkPreset2::loadInfo(const QByteArray& info) {
  const QJsonDocument document = HMParseStoredJson(info);
  if (!document.isObject()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const QJsonObject object = document.object();
  // Each required key in turn; the first missing one ends the read.
  for (const char* key : {"version", "image_name", "user", "opacity", "size", "inset", "location"}) {
    const QJsonValue value = object.value(QLatin1String(key));
    // Presence is tested here, not type. A key with a null or wrongly typed value passes and then
    // falls back to an empty name, false or 0; toInt also gives 0 for a fraction, so an opacity of
    // 12.5 is read as 0.
    if (value.isUndefined()) {
      QV_LOG_EVENT(1016);
      return 1016;
    }
    const QLatin1String name(key);
    if (name == QLatin1String("image_name")) fImageName = value.isString() ? value.toString() : QString();
    else if (name == QLatin1String("user")) fUser = value.isBool() && value.toBool();
    else if (name == QLatin1String("opacity")) fOpacity = value.toInt(0);
    else if (name == QLatin1String("size")) fSize = value.toInt(0);
    else if (name == QLatin1String("inset")) fInset = value.toInt(0);
    else if (name == QLatin1String("location")) fLocation = value.toInt(0);
  }
  if (object.contains(QLatin1String("style_id"))) {
    const QJsonValue style = object.value(QLatin1String("style_id"));
    fStyleID = style.isString() ? style.toString() : QString();
  }
  return 0;
}

void HMWatermarkPreset2::initDefaults() {
  fSize = 50;
  fInset = 0;
  fOpacity = 100;
  fLocation = 4;
  fImageName.clear();
  fUser = true;
  fStyleID.clear();
}
