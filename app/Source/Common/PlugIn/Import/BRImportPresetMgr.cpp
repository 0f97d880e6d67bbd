// The last-settings records as JSON files in the user's data folder ("ImportPresets").
#include "BRImportPresetMgr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include "BRImportPreset.h"
#include "QVQtPathUtils.h"

namespace {

constexpr qint64 kMaxBytes = 1 << 20;

QString FilePath(int slot) {
  return QVQtPathUtils::getUserAppDataPath().path() + QStringLiteral("/ImportPresets/") +
         BRImportPresetMgr::lastSettingsName(slot) + QStringLiteral(".json");
}

}  // namespace

QString BRImportPresetMgr::lastSettingsName(int slot) {
  if (slot == kImportSlot) return QStringLiteral("import_dialog_last_settings");
  if (slot == kTetheredSlot) return QStringLiteral("tethered_download_last_settings");
  return {};
}

int BRImportPresetMgr::getDefaultPreset(int slot, BRImportPreset*& outPreset) {
  outPreset = nullptr;
  if (lastSettingsName(slot).isEmpty()) return 1005;
  QFile file(FilePath(slot));
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxBytes) return 0;
  const QJsonDocument document = QJsonDocument::fromJson(file.read(kMaxBytes));
  if (!document.isObject()) return 0;
  outPreset = new BRImportPreset();
  outPreset->setDocument(document.object());
  return 0;
}

int BRImportPresetMgr::saveDefaultPreset(int slot, const BRImportPreset* preset) {
  if (lastSettingsName(slot).isEmpty() || !preset) return 1005;
  const QString path = FilePath(slot);
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return 1003;
  QFile::setPermissions(QFileInfo(path).absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return 1003;
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  file.write(QJsonDocument(preset->document()).toJson(QJsonDocument::Compact));
  return file.commit() ? 0 : 1003;
}
