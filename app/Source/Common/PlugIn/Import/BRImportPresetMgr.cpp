// The last-settings records as hidden records of the preset service, one per slot under the
// slot's name; what an earlier version kept as a file in the user's data folder is read once and
// moved into the service.
#include "BRImportPresetMgr.h"

#include <QFile>
#include <QJsonDocument>

#include "BRImportPreset.h"
#include "CBaseCore.h"
#include "QVLog.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtPathUtils.h"

namespace {

constexpr qint64 kMaxBytes = 1 << 20;
constexpr int kUsage = QVNDPresetWrapper::kUsageFilterPreset;
const char* const kCategory = "smart_import.last_settings";
const char* const kPluginID = "smart_import.styles";

// Where an earlier version kept the slot's record.
QString OldFilePath(int slot) {
  return QVQtPathUtils::getUserAppDataPath().path() + QStringLiteral("/ImportPresets/") +
         BRImportPresetMgr::lastSettingsName(slot) + QStringLiteral(".json");
}

int Logged(int rc, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, line);
  return rc;
}

// A preset of the stored bytes: what is not a JSON object (or too long) leaves it empty.
BRImportPreset* Parse(const QByteArray& bytes) {
  auto* preset = new BRImportPreset();
  if (bytes.size() <= kMaxBytes) {
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (document.isObject()) preset->setDocument(document.object());
  }
  return preset;
}

// The records' hidden category, made on first use.
int Category(QVNDService* service, QVRef<QVNDPresetCategory>& out) {
  QVNDPresetCategory* found = nullptr;
  if (const int rc = service->getCategoryCopy(kUsage, QLatin1String(kCategory), QLatin1String(kPluginID), found))
    return rc;
  out = QVRef<QVNDPresetCategory>(found);
  if (out) return 0;
  QVRef<QVNDPresetCategory> made(new QVNDPresetCategory());
  made->setUsage(kUsage);
  made->setUuid(QLatin1String(kCategory));
  made->setName(QStringLiteral("Import Last Settings"));
  made->setVisibleToUser(false);
  made->setPluginIDs({QLatin1String(kPluginID)});
  if (const int rc = service->saveCategory(made.get(), QString())) return rc;
  out = made;
  return 0;
}

}  // namespace

QString BRImportPresetMgr::lastSettingsName(int slot) {
  if (slot == kImportSlot) return QStringLiteral("import_dialog_last_settings");
  if (slot == kTetheredSlot) return QStringLiteral("tethered_download_last_settings");
  return {};
}

int BRImportPresetMgr::getDefaultPreset(int slot, BRImportPreset*& outPreset) {
  outPreset = nullptr;
  const QString name = lastSettingsName(slot);
  if (name.isEmpty()) return Logged(1005, __LINE__);
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) return Logged(1063, __LINE__);
  QVNDPresetWrapper* found = nullptr;
  const int rc = service->getPresetCopy(name, found);
  QVRef<QVNDPresetWrapper> record(found);
  if (rc != 0) return Logged(rc, __LINE__);
  if (record) {
    outPreset = Parse(record->data());
    return 0;
  }
  // Kept as a file by an earlier version: read once, then in the service.
  QFile file(OldFilePath(slot));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const QByteArray bytes = file.size() <= kMaxBytes ? file.read(kMaxBytes) : QByteArray();
  file.close();
  if (!QJsonDocument::fromJson(bytes).isObject()) return 0;
  outPreset = Parse(bytes);
  if (saveDefaultPreset(slot, outPreset) == 0) QFile::remove(OldFilePath(slot));
  return 0;
}

int BRImportPresetMgr::saveDefaultPreset(int slot, const BRImportPreset* preset) {
  const QString name = lastSettingsName(slot);
  if (name.isEmpty() || !preset) return Logged(1005, __LINE__);
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) return Logged(1063, __LINE__);
  QVRef<QVNDPresetCategory> category;
  if (const int rc = Category(service, category)) return Logged(rc, __LINE__);
  QVRef<QVNDPresetWrapper> record(
      new QVNDPresetWrapper(QJsonDocument(preset->document()).toJson(QJsonDocument::Indented), QString()));
  record->setUuid(name);
  record->setUsage(kUsage);
  record->setFactory(false);
  record->setName(QStringLiteral("Default"));
  record->setVisibleToUser(false);
  record->setPluginIDs({QLatin1String(kPluginID)});
  record->setCategories({category->uuid()});
  return Logged(service->savePreset(record.get(), true, QString()), __LINE__);
}
