// The naming rules' record and its JSON object.
#include "HMRenameRules.h"

#include <QJsonValue>

HMRenameRules* HMRenameRules::copy() const {
  auto* made = new HMRenameRules();
  made->fEnabled = fEnabled;
  made->fExpanded = fExpanded;
  made->fRename = fRename;
  made->fCapitalizeExtension = fCapitalizeExtension;
  made->fSequenceStart = fSequenceStart;
  return made;
}

QJsonObject HMRenameRules::toJson() const {
  return QJsonObject{{QStringLiteral("enabled"), fEnabled},
                     {QStringLiteral("expanded"), fExpanded},
                     {QStringLiteral("rename"), fRename},
                     {QStringLiteral("capitalizeExtension"), fCapitalizeExtension},
                     {QStringLiteral("sequenceStart"), fSequenceStart}};
}

int HMRenameRules::fromJson(const QJsonObject& object) {
  const QJsonValue enabled = object.value(QLatin1String("enabled"));
  const QJsonValue expanded = object.value(QLatin1String("expanded"));
  const QJsonValue rename = object.value(QLatin1String("rename"));
  const QJsonValue capitalize = object.value(QLatin1String("capitalizeExtension"));
  const QJsonValue start = object.value(QLatin1String("sequenceStart"));
  fEnabled = enabled.isBool() && enabled.toBool();
  fExpanded = expanded.isBool() && expanded.toBool();
  fRename = rename.isString() ? rename.toString() : QString();
  fCapitalizeExtension = capitalize.isBool() && capitalize.toBool();
  fSequenceStart = start.isDouble() ? start.toInt(1) : 1;
  return 0;
}
