// The export watermark section and its JSON object.
#include "HMExportWatermarkParams.h"

#include <QJsonArray>
#include <QJsonValue>

#include "HMExportJsonRead.h"

HMExportWatermarkParams* HMExportWatermarkParams::copy() const {
  auto* made = new HMExportWatermarkParams();
  made->fEnabled = fEnabled;
  made->fExpanded = fExpanded;
  for (const QVRef<HMExportWatermarkEntry>& entry : fEntries) made->fEntries.emplace_back(entry->copy());
  return made;
}

QJsonObject HMExportWatermarkParams::toJson() const {
  QJsonArray entries;
  for (const QVRef<HMExportWatermarkEntry>& entry : fEntries) entries.append(entry->toJson());
  return QJsonObject{
      {QStringLiteral("enabled"), fEnabled}, {QStringLiteral("expanded"), fExpanded}, {QStringLiteral("entries"), entries}};
}

int HMExportWatermarkParams::fromJson(const QJsonObject& object) {
  fEnabled = HMExportJsonRead::flag(object, "enabled", false);
  fExpanded = HMExportJsonRead::flag(object, "expanded", false);
  fEntries.clear();
  for (const QJsonValue& value : object.value(QLatin1String("entries")).toArray()) {
    QVRef<HMExportWatermarkEntry> entry(new HMExportWatermarkEntry());
    entry->fromJson(value.toObject());
    fEntries.push_back(entry);
  }
  return 0;
}
