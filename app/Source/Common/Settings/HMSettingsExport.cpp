// The export dialog preferences of the settings object: the last preset, the thumbnail view's
// theme, and the enabled presets and recent folders stored as Base64 of indented JSON.
#include "HMSettings.h"
#include "HMSettingsDirect.h"
#include "HMSettingsStoredJson.h"

namespace {

// The array under member in the Base64-wrapped JSON object of key; empty when any step fails.
QJsonArray StoredArray(const QVariant& stored, const char* member) {
  const QByteArray text = QByteArray::fromBase64(stored.toByteArray());  // lenient: skips stray characters
  return HMStoredJsonObject(text).value(QLatin1String(member)).toArray();
}

QByteArray ArrayToStore(const QJsonArray& array, const char* member) {
  return HMIndentedJson(QJsonObject{{QLatin1String(member), array}}).toBase64();
}

}  // namespace

HM_SETTINGS_EXPORT_DIRECT_KEYS(HM_DEFINE_DIRECT)

std::vector<std::string> HMSettings::exportDialogEnabledPresets() const {
  std::vector<std::string> presets;
  for (const QJsonValue& element :
       StoredArray(directValue(QStringLiteral("ExportDlgEnabledPresets"), QByteArray()), "presets"))
    presets.push_back(element.toString().toStdString());  // not a string: an empty identifier
  return presets;
}

void HMSettings::setExportDialogEnabledPresets(const std::vector<std::string>& presets) {
  QJsonArray array;
  for (const std::string& preset : presets) array.append(QString::fromStdString(preset));
  setDirectValue(QStringLiteral("ExportDlgEnabledPresets"), ArrayToStore(array, "presets"));
}

std::vector<QVQtPath> HMSettings::exportDialogMRUPaths() const {
  std::vector<QVQtPath> paths;
  for (const QJsonValue& element :
       StoredArray(directValue(QStringLiteral("ExportDlgMRUPaths"), QByteArray()), "paths")) {
    QVQtPath path = QVQtPath::fromJsonPayload(element.toObject());
    if (!path.isEmpty()) paths.push_back(path);
  }
  return paths;
}

void HMSettings::setExportDialogMRUPaths(const std::vector<QVQtPath>& paths) {
  QJsonArray array;
  for (const QVQtPath& path : paths) array.append(path.toJson());
  setDirectValue(QStringLiteral("ExportDlgMRUPaths"), ArrayToStore(array, "paths"));
}
