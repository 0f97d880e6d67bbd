// The last-settings records as hidden records of the preset service, one per slot under the
// slot's name (what an earlier version kept as a file in the user's data folder is read once and
// moved into the service); the named presets as visible records of the category "Import Presets".
#include "BRImportPresetMgr.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QSet>
#include <QUuid>

#include "BRImportPreset.h"
#include "CBaseCore.h"
#include "QVLog.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtPathUtils.h"

namespace {

// Keeps import presets as JSON bytes in records of the preset service and parses them back.
// Last-settings and named records share the plug-in id and usage; the category tells them apart,
// so reading and updating a named preset check it. A save first finds or makes the category,
// because the record needs its uuid. A new name must also pass refusal, which lists the stored
// presets to find a duplicate. Codes go back to the caller through Logged.
constexpr qint64 kMaxBytes = 1 << 20;
constexpr int kUsage = QVNDPresetWrapper::kUsageFilterPreset;
const char* const kCategory = "smart_import.last_settings";
const char* const kPluginID = "smart_import.styles";
const char* const kNamedCategory = "smart_import";

// Where an earlier version kept the slot's record.
QString OldFilePath(int slot) {
  return QVQtPathUtils::getUserAppDataPath().path() + QStringLiteral("/ImportPresets/") +
         BRImportPresetMgr::lastSettingsName(slot) + QStringLiteral(".json");
}

// Hands the code back unchanged so that it can wrap a return value. The line comes from the
// caller, so the log points at the failing step and not at this helper; 0 and 1007 are not logged.
int Logged(int rc, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, line);
  return rc;
}

// A preset of the stored bytes: what is not a JSON object (or too long) leaves it empty.
BRImportPreset* Parse(const QByteArray& bytes) {
  auto* preset = new BRImportPreset();
  // The limit is 1 << 20 = 1048576 bytes: that many are still parsed, one more gives an empty
  // preset.
  if (bytes.size() <= kMaxBytes) {
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (document.isObject()) preset->setDocument(document.object());
  }
  return preset;
}

// A category of the records, made on first use when make is set (else out stays null).
int CategoryOf(QVNDService* service, const char* uuid, const QString& name, bool visible, bool make,
               QVRef<QVNDPresetCategory>& out) {
  QVNDPresetCategory* found = nullptr;
  if (const int rc = service->getCategoryCopy(kUsage, QLatin1String(uuid), QLatin1String(kPluginID), found)) return rc;
  // QVRef takes over the reference of the copy, so nothing here releases it by hand.
  out = QVRef<QVNDPresetCategory>(found);
  // A missing category is no error when make is false: the result is 0 and out is null, so such a
  // caller must test out as well as the code.
  if (out || !make) return 0;
  QVRef<QVNDPresetCategory> made(new QVNDPresetCategory());
  made->setUsage(kUsage);
  made->setUuid(QLatin1String(uuid));
  made->setName(name);
  made->setVisibleToUser(visible);
  made->setPluginIDs({QLatin1String(kPluginID)});
  // out is set only after the save succeeded, so a failed save leaves it null.
  if (const int rc = service->saveCategory(made.get(), QString())) return rc;
  out = made;
  return 0;
}

// The last-settings records' hidden category.
int Category(QVNDService* service, QVRef<QVNDPresetCategory>& out) {
  return CategoryOf(service, kCategory, QStringLiteral("Import Last Settings"), false, true, out);
}

// A named preset of its record: the preset document with the parameters' read defaults, or null
// for data that is not a JSON object.
BRImportPreset* NamedPresetOf(const QVNDPresetWrapper* record, bool keepUnreadable) {
  const QByteArray& bytes = record->data();
  QJsonParseError error{};
  const QJsonDocument document =
      bytes.size() <= BRImportPresetMgr::kMaxPresetBytes ? QJsonDocument::fromJson(bytes, &error) : QJsonDocument();
  // Data over the limit was not parsed and counts as unreadable too. With keepUnreadable the
  // preset still gets its id and name, but an empty document.
  if (!document.isObject() && !keepUnreadable) return nullptr;
  auto* preset = new BRImportPreset();
  preset->setUuid(record->uuid());
  preset->setName(record->name());
  if (document.isObject()) preset->setDocument(document.object());
  return preset;
}

// The named preset's document as it is stored: its parameters and an empty interface part.
QByteArray NamedData(const BRImportPreset* preset) {
  // Built anew so that only the parameters are carried over: a document with "params", a filled
  // "gui" and other keys is stored as "params" and an empty "gui".
  QJsonObject document;
  const QJsonValue params = preset->document().value("params");
  if (params.isObject()) document["params"] = params;
  document["gui"] = QJsonObject();
  return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

QString TrPresetMgr(const char* text) { return QCoreApplication::translate("BRImportPresetMgr", text); }

}  // namespace

// The name is both the record's id in the service and the base name of the old file, so changing
// it would leave stored settings unfound. An unknown slot gives an empty name, which loading and
// saving refuse with 1005.
QString BRImportPresetMgr::lastSettingsName(int slot) {
  if (slot == kImportSlot) return QStringLiteral("import_dialog_last_settings");
  if (slot == kTetheredSlot) return QStringLiteral("tethered_download_last_settings");
  return {};
}

// Having nothing stored is a success: 0 with outPreset null, so the caller checks both. A preset
// handed out carries one reference for the caller.
int BRImportPresetMgr::getDefaultPreset(int slot, BRImportPreset*& outPreset) {
  outPreset = nullptr;
  const QString name = lastSettingsName(slot);
  if (name.isEmpty()) return Logged(1005, __LINE__);
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) return Logged(1063, __LINE__);
  QVNDPresetWrapper* found = nullptr;
  const int rc = service->getPresetCopy(name, found);
  // Wrapped before the code is checked, so a copy delivered along with an error is released too.
  QVRef<QVNDPresetWrapper> record(found);
  if (rc != 0) return Logged(rc, __LINE__);
  if (record) {
    outPreset = Parse(record->data());
    return 0;
  }
  // Kept as a file by an earlier version: read once, then in the service.
  QFile file(OldFilePath(slot));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  // A file over the limit becomes empty bytes, fails the object test below and stays on disk as it
  // is.
  const QByteArray bytes = file.size() <= kMaxBytes ? file.read(kMaxBytes) : QByteArray();
  file.close();
  if (!QJsonDocument::fromJson(bytes).isObject()) return 0;
  outPreset = Parse(bytes);
  // The file is removed only once the service holds the record; after a failed save the next call
  // reads the file again. The preset was read either way, so the result stays 0.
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
  // The slot's name as id makes each save go to the same record, the one getDefaultPreset asks
  // for.
  record->setUuid(name);
  record->setUsage(kUsage);
  record->setFactory(false);
  record->setName(QStringLiteral("Default"));
  record->setVisibleToUser(false);
  record->setPluginIDs({QLatin1String(kPluginID)});
  record->setCategories({category->uuid()});
  return Logged(service->savePreset(record.get(), true, QString()), __LINE__);
}

QString BRImportPresetMgr::categoryName() { return TrPresetMgr("Import Presets"); }

// Appends to the list without clearing it; the caller releases each preset. The category is not
// made just for listing, so without one the result is 0 and nothing is added.
int BRImportPresetMgr::getPresets(QList<BRImportPreset*>& outPresets) {
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) return Logged(1063, __LINE__);
  QVRef<QVNDPresetCategory> category;
  if (const int rc = CategoryOf(service, kNamedCategory, categoryName(), true, false, category))
    return Logged(rc, __LINE__);
  if (!category) return 0;
  QList<QVNDPresetWrapper*> records;
  // The code is returned only after the loop, so that records delivered despite an error are still
  // listed and released.
  const int rc = service->presetsByCategoryCopy(category.get(), false, records);
  // A record too long or not JSON is said once a process, and left out.
  static QSet<QString> sSaid;
  for (QVNDPresetWrapper* record : records) {
    if (BRImportPreset* preset = NamedPresetOf(record, false)) {
      outPresets << preset;
    } else if (!sSaid.contains(record->uuid())) {
      sSaid.insert(record->uuid());
      QVLogUTF8("Import presets: the preset \"%s\" is not listed: its record is not JSON or over %lld bytes.\n",
                record->name().toUtf8().constData(), static_cast<long long>(kMaxPresetBytes));
    }
    // The preset has its own document, id and name by now, so the record can go whether it was
    // listed or not.
    record->Release();
  }
  return Logged(rc, __LINE__);
}

// An empty id, an unknown one and a record of another kind all give 0 with outPreset null.
int BRImportPresetMgr::getPreset(const QString& id, BRImportPreset*& outPreset) {
  outPreset = nullptr;
  if (id.isEmpty()) return 0;
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) return Logged(1063, __LINE__);
  QVNDPresetWrapper* found = nullptr;
  const int rc = service->getPresetCopy(id, found);
  QVRef<QVNDPresetWrapper> record(found);
  if (rc != 0) return Logged(rc, __LINE__);
  // Only the named presets' records: a last-settings record or another kind's is none of them.
  if (!record || !record->pluginIDs().contains(QLatin1String(kPluginID)) ||
      !record->categories().contains(QLatin1String(kNamedCategory)))
    return 0;
  // Unreadable data is kept here, so the caller can get a preset by id that getPresets leaves out.
  outPreset = NamedPresetOf(record.get(), true);
  return 0;
}

int BRImportPresetMgr::savePreset(const QString& name, const BRImportPreset* preset, QString& outId) {
  const QString trimmed = name.trimmed();
  // An empty answer from refusal means that the name is accepted; the same trimmed text is checked
  // and stored.
  if (!preset || !refusal(trimmed).isEmpty()) return Logged(1005, __LINE__);
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) return Logged(1063, __LINE__);
  QVRef<QVNDPresetCategory> category;
  if (const int rc = CategoryOf(service, kNamedCategory, categoryName(), true, true, category))
    return Logged(rc, __LINE__);
  QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(NamedData(preset), QString()));
  const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  record->setUuid(id);
  record->setUsage(kUsage);
  record->setFactory(false);
  record->setName(trimmed);
  record->setVisibleToUser(true);
  record->setPluginIDs({QLatin1String(kPluginID)});
  record->setCategories({category->uuid()});
  const int rc = service->savePreset(record.get(), true, QString());
  // outId is left as it was when the save fails.
  if (rc == 0) outId = id;
  return Logged(rc, __LINE__);
}

int BRImportPresetMgr::updatePreset(const QString& id, const BRImportPreset* preset) {
  if (!preset) return Logged(1005, __LINE__);
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) return Logged(1063, __LINE__);
  QVNDPresetWrapper* found = nullptr;
  if (const int rc = service->getPresetCopy(id, found)) return Logged(rc, __LINE__);
  QVRef<QVNDPresetWrapper> record(found);
  // A missing record or one outside the named category is not written, and the result is still 0.
  if (!record || !record->categories().contains(QLatin1String(kNamedCategory))) return 0;
  // Only the data is replaced, so the record keeps its id, name and category.
  record->setData(NamedData(preset));
  return Logged(service->savePreset(record.get(), true, QString()), __LINE__);
}

int BRImportPresetMgr::deletePreset(const QString& id) {
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) return Logged(1063, __LINE__);
  return Logged(service->deletePreset(id, true, QString()), __LINE__);
}

// Ignores case and outer blanks in the name sought: " card a " finds "Card A". The first match
// wins, but the loop runs on because each listed preset has to be released.
QString BRImportPresetMgr::findByName(const QString& name) {
  QList<BRImportPreset*> presets;
  getPresets(presets);
  QString id;
  for (BRImportPreset* preset : presets) {
    if (id.isEmpty() && preset->name().compare(name.trimmed(), Qt::CaseInsensitive) == 0) id = preset->uuid();
    preset->Release();
  }
  return id;
}

bool BRImportPresetMgr::isPresetNameUnique(const QString& name) { return findByName(name).isEmpty(); }

// Gives the reason as text for the user, or an empty string for a usable name. The stored presets
// are read only after the simple checks pass, so "2024/05" is refused for its slash without asking
// the service.
QString BRImportPresetMgr::refusal(const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return TrPresetMgr("A preset needs a name.");
  if (trimmed.size() > kMaxNameLength) return TrPresetMgr("A preset's name has at most %1 characters.").arg(kMaxNameLength);
  if (trimmed.contains(QLatin1Char('/')) || trimmed.contains(QLatin1Char(':')))
    return TrPresetMgr("A preset's name cannot hold \"/\" or \":\".");
  if (!isPresetNameUnique(trimmed)) return TrPresetMgr("Preset '%1' already exists. Please enter another name.").arg(trimmed);
  return {};
}
