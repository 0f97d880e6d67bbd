// Placeholder watermark preset: its JSON description, read through the settings' bounded reader.
#include "HMWatermarkPreset2.h"

#include "HMSettingsStoredJson.h"
#include "QVLog.h"

int HMWatermarkPreset2::createInfo(bool includeStyleID, QByteArray& out) const {
  QJsonObject info{{"version", 1}, {"settings", fSettings}};
  if (includeStyleID && !fStyleID.isEmpty()) info.insert("styleID", fStyleID);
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
  fSettings = object.value(QLatin1String("settings")).toObject();
  fStyleID = object.value(QLatin1String("styleID")).toString();
  return 0;
}
