// The naming rules' record, its JSON object and the naming presets' data made of it.
#include "HMRenameRules.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

// Moves a set of naming rules between memory and JSON text, and clones and compares it. serialize
// wraps toJson, while deserialize parses the text and leaves the fields to fromJson. The same five
// fields are spelled out in copy, toJson and fromJson, so a new one has to be added to each. The
// dirty flag and the preset's guid and name stay out of all three.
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
  // A missing key resets its field instead of keeping the old value, so reused rules carry nothing
  // over from earlier data.
  fEnabled = enabled.isBool() && enabled.toBool();
  fExpanded = expanded.isBool() && expanded.toBool();
  fRename = rename.isString() ? rename.toString() : QString();
  fCapitalizeExtension = capitalize.isBool() && capitalize.toBool();
  // toInt falls back to 1 for a number that is not whole: 12 gives 12, 2.5 gives 1, and the string
  // "5" gives 1 as well.
  fSequenceStart = start.isDouble() ? start.toInt(1) : 1;
  return 0;
}

QByteArray HMRenameRules::serialize() const { return QJsonDocument(toJson()).toJson(QJsonDocument::Indented); }

int HMRenameRules::deserialize(const QByteArray& data) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(data, &error);
  if (error.error != QJsonParseError::NoError) return 1001;
  return fromJson(document.isObject() ? document.object() : QJsonObject());
}

bool HMRenameRules::operator==(const HMRenameRules& other) const {
  return fRename == other.fRename && fCapitalizeExtension == other.fCapitalizeExtension &&
         fSequenceStart == other.fSequenceStart;
}

// The one setter of a rule that touches the dirty flag; setRename stores the template without
// marking it.
void HMRenameRules::setRenameInstructions(const QString& rename) {
  if (fRename == rename) return;
  fRename = rename;
  fDirty = true;
}
