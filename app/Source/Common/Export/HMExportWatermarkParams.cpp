// The export watermark section and its JSON object.
#include "HMExportWatermarkParams.h"

#include <QJsonArray>
#include <QJsonValue>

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
  const QJsonValue enabled = object.value(QLatin1String("enabled"));
  const QJsonValue expanded = object.value(QLatin1String("expanded"));
  fEnabled = enabled.isBool() && enabled.toBool();
  fExpanded = expanded.isBool() && expanded.toBool();
  fEntries.clear();
  for (const QJsonValue& value : object.value(QLatin1String("entries")).toArray()) {
    QVRef<HMExportWatermarkEntry> entry(new HMExportWatermarkEntry());
    entry->fromJson(value.toObject());
    fEntries.push_back(entry);
  }
  return 0;
}
