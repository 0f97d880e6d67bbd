// The auto-mark rules of Find similar and the portrait batch's save choices (direct keys).
#include <QJsonArray>

#include "HMAutoMarkRule.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMSettingsDirect.h"
#include "HMSettingsStoredJson.h"
#include "QVQtPathUtils.h"

// Keeps the auto-mark rules and the batch save choices as values that each accessor reads or
// writes by key through directValue and setDirectValue, with no copy held here. The rules travel
// as one JSON text under a single key, so saving replaces the whole list. The folders and file
// type are plain values whose fallbacks are supplied on reading.
HM_SETTINGS_BATCH_DIRECT_KEYS(HM_DEFINE_DIRECT)

namespace {

// The Pictures folder, except in the store build, which may not reach it unasked.
QString BatchFolderDefault() {
  return HMHostConfig::sharedInstance()->mStoreBuild ? QString() : QVQtPathUtils::picturesPath().path();
}

}  // namespace

void HMSettings::setAutoMarkRules(const std::vector<HMAutoMarkRule>& rules) {
  QJsonArray array;
  for (const HMAutoMarkRule& rule : rules) array.append(rule.toJson());
  setDirectValue(QStringLiteral("AutoMarkRules"), HMIndentedJson(QJsonObject{{"version", 1}, {"rules", array}}));
}

// Appends to the caller's vector without clearing it. False means no text is stored; a saved empty
// list still has its JSON wrapper, so it returns true and adds nothing.
bool HMSettings::getAutoMarkRules(std::vector<HMAutoMarkRule>& rules) const {
  const QByteArray text = directValue(QStringLiteral("AutoMarkRules"), QString()).toByteArray();
  if (text.isEmpty()) return false;
  const QJsonArray stored = HMStoredJsonObject(text).value(QLatin1String("rules")).toArray();
  for (const QJsonValue& element : stored) {
    HMAutoMarkRule rule;
    // An element that is no object or that fromJson rejects is skipped, and the rest still load in
    // order.
    if (element.isObject() && rule.fromJson(element.toObject())) rules.push_back(rule);
  }
  return true;
}

QString HMSettings::batchSaveSourcePath() const {
  return directValue(QStringLiteral("BatchSaveSourcePath"), BatchFolderDefault()).toString();
}

void HMSettings::setBatchSaveSourcePath(const QString& path) {
  setDirectValue(QStringLiteral("BatchSaveSourcePath"), path);
}

QString HMSettings::batchSaveDestinationPath() const {
  return directValue(QStringLiteral("BatchSaveDestinationPath"), BatchFolderDefault()).toString();
}

void HMSettings::setBatchSaveDestinationPath(const QString& path) {
  setDirectValue(QStringLiteral("BatchSaveDestinationPath"), path);
}

QVImageFormatType HMSettings::batchSaveFileType() const {
  bool ok = false;
  const int type = directValue(QStringLiteral("BatchSaveFileType"), 4).toInt(&ok);
  // A missing key gives the default 4, while a stored value that does not convert, such as "abc",
  // gives 0.
  return ok ? QVImageFormatType(type) : QVImageFormatType(0);
}

void HMSettings::setBatchSaveFileType(QVImageFormatType type) {
  setDirectValue(QStringLiteral("BatchSaveFileType"), int(type));
}
