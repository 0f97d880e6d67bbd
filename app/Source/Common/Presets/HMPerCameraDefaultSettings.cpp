// The per-camera default presets.
#include "HMPerCameraDefaultSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QUuid>

#include <algorithm>

#include "HMSettings.h"
#include "QVExploreBaseItem.h"
#include "QVExploreMetadataModel.h"
#include "QVExploreMetadataProperties.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNaturalStringCompare.h"

namespace {

// Keeps a table of cameras with their presets and works out which preset a photo gets. Stored text
// enters through load(), loadPreferences() parses it into fEntries, and
// persistPerCameraDefaultSettings() turns the entries back into text and has the settings written.
// A lookup goes from photo to camera key, from key to preset uuid, and from uuid to preset record.
// fLock guards the entries and fValueLock the text; where both are held, fLock is taken first.
// load() has to run before loadPreferences(), since an empty text makes the table start from the
// catalogue's cameras.
constexpr const char* kCameraArray = "camera_array";

// Codes 0 and 1007 leave no log line. Callers pass their own __LINE__, so an entry in the log
// points at the call that got the code.
void CameraDefaultsLogged(int code, int line) {
  if (code != 0 && code != 1007) QVLogUTF8("HMPerCameraDefaultSettings: %d at line %d", code, line);
}

// A member read as text: missing or of another JSON type, empty.
QString Text(const QJsonObject& object, const char* key) {
  const QJsonValue value = object.value(QLatin1String(key));
  return value.isString() ? value.toString() : QString();
}

}  // namespace

HMPerCameraDefaultSettings* HMPerCameraDefaultSettings::sharedInstance() {
  static HMPerCameraDefaultSettings* instance = new HMPerCameraDefaultSettings();
  return instance;
}

// Text that does not parse gives a null QUuid and so an empty string, which callers treat as "no
// preset". Otherwise braces go and letters become lower case, so two spellings of one uuid end up
// equal.
QString HMPerCameraDefaultSettings::canonicalUuid(const QString& uuid) {
  const QUuid parsed = QUuid::fromString(uuid.trimmed());
  return parsed.isNull() ? QString() : parsed.toString(QUuid::WithoutBraces);
}

void HMPerCameraDefaultSettings::load(const QByteArray& json) {
  std::lock_guard<std::mutex> hold(fValueLock);
  fValue = json;
}

QByteArray HMPerCameraDefaultSettings::save() const {
  std::lock_guard<std::mutex> hold(fValueLock);
  return fValue;
}

// The order matters: loadPreferences() clears the table first, so cameras added before it would be
// lost.
void HMPerCameraDefaultSettings::loadPerCameraDefaultSettings() {
  loadPreferences();
  loadNewCameras();
}

// Takes no lock itself: std::mutex is not recursive, and the callers already hold fLock.
void HMPerCameraDefaultSettings::insertLocked(const _tagECameraSettingsKey& key,
                                              std::unique_ptr<QVQtPerCameraDefaultSettingsForCamera> entry) {
  // The first entry of a key stays; a later one is dropped.
  fEntries.emplace(key.text(), std::move(entry));
}

void HMPerCameraDefaultSettings::clear() {
  std::lock_guard<std::mutex> hold(fLock);
  fEntries.clear();
}

void HMPerCameraDefaultSettings::loadPreferences() {
  clear();
  // save() returns a copy, so the parsing below needs no lock on the text.
  const QByteArray value = save();
  if (value.isEmpty()) {
    createInitialCameraSettings();
    return;
  }
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(value, &error);
  if (error.error != QJsonParseError::NoError) {
    // The value stays as it is; the table starts empty.
    QVLogUTF8("per-camera defaults: the stored document is not JSON (%s at %d); kept as it is\n",
              error.errorString().toUtf8().constData(), int(error.offset));
    return;
  }
  // A root that is not an object, such as an array, gives an empty object here and leaves by the
  // next line with an empty table.
  const QJsonObject root = document.object();
  if (!root.contains(QLatin1String(kCameraArray))) return;
  for (const QJsonValue& element : root.value(QLatin1String(kCameraArray)).toArray()) {
    const QJsonObject object = element.toObject();
    const QString camera = Text(object, "camera_name");
    const QString serial = Text(object, "camera_sn");
    QString preset = canonicalUuid(Text(object, "preset_uuid"));
    bool ok = false;
    const qlonglong number = Text(object, "file_types").toLongLong(&ok);
    // The range is checked before the cast, which could otherwise change the number. "2" gives 2;
    // "3000000000" parses but is above 2147483647, so it gives 0, as does a JSON number, which
    // Text() reads as empty.
    int32_t type = ok && number >= INT32_MIN && number <= INT32_MAX ? int32_t(number) : 0;
    // The type is reset before the key is built, so the entry is filed as raw. If the camera's raw
    // entry was read earlier, this one meets a taken key and is dropped.
    if (!preset.isEmpty() && !doesPresetExist(preset)) {
      preset.clear();
      type = kPerCameraRaw;
    }
    auto entry = std::make_unique<QVQtPerCameraDefaultSettingsForCamera>(camera, serial, preset, EPerCameraFileType(type));
    // Locked for the insertion alone, so the preset service is asked above without fLock held.
    std::lock_guard<std::mutex> hold(fLock);
    insertLocked({camera, serial, type}, std::move(entry));
  }
}

QList<QPair<QString, QString>> HMPerCameraDefaultSettings::catalogueCameras() const {
  QStringList texts;
  if (fCamerasForTesting) {
    texts = fCamerasForTesting();
  } else if (QVExploreService* catalogue = QVExploreService::sRunning ? QVExploreService::sharedInstance() : nullptr) {
    // Asked only of a running catalogue: the question never starts one.
    if (QVExploreMetadataModel* model = catalogue->metadataModel()) texts = model->cameraSNs();
  }
  QList<QPair<QString, QString>> cameras;
  for (QString text : texts) {
    text = text.trimmed();
    if (text.isEmpty()) continue;
    // Exactly two parts are needed: "CamA||123" gives CamA and 123, while "CamA" and "A||B||C" are
    // skipped. Empty parts are kept so that "CamA||", a camera without a serial number, still
    // counts as two.
    const QStringList parts = text.split(QStringLiteral("||"), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() == 2) cameras.append({parts[0], parts[1]});
  }
  return cameras;
}

// Does not clear the table; loadPreferences() has done so. A camera listed twice gives the same
// key and ends up as one entry.
void HMPerCameraDefaultSettings::createInitialCameraSettings() {
  for (const auto& [camera, serial] : catalogueCameras()) {
    std::lock_guard<std::mutex> hold(fLock);
    insertLocked({camera, serial, kPerCameraRaw},
                 std::make_unique<QVQtPerCameraDefaultSettingsForCamera>(camera, serial, QString(), kPerCameraRaw));
  }
}

// The catalogue is asked before fLock is taken, so lookups do not wait for its answer.
void HMPerCameraDefaultSettings::loadNewCameras() {
  const QList<QPair<QString, QString>> cameras = catalogueCameras();
  std::lock_guard<std::mutex> hold(fLock);
  for (const auto& pair : cameras) {
    const QString& camera = pair.first;
    const QString& serial = pair.second;
    // Compares name and serial number but not the file type. By key, a camera stored as "both"
    // would look new and get a second, raw entry.
    const bool known = std::any_of(fEntries.begin(), fEntries.end(), [&](const auto& entry) {
      return entry.second->cameraName == camera && entry.second->serialNumber == serial;
    });
    if (!known)
      insertLocked({camera, serial, kPerCameraRaw},
                   std::make_unique<QVQtPerCameraDefaultSettingsForCamera>(camera, serial, QString(), kPerCameraRaw));
  }
}

void HMPerCameraDefaultSettings::persistPerCameraDefaultSettings() {
  {
    // load() takes fValueLock while fLock is held here. The block ends before writeSettings(),
    // because the settings' write reads the text through save() and needs no entry.
    std::lock_guard<std::mutex> hold(fLock);
    QJsonArray cameras;
    // The file type is written as text because loadPreferences() reads text only: type 2 becomes
    // "2".
    for (const auto& [text, entry] : fEntries)
      cameras.append(QJsonObject{{"camera_name", entry->cameraName},
                                 {"camera_sn", entry->serialNumber},
                                 {"file_types", QString::number(int32_t(entry->fileTypes))},
                                 {"preset_uuid", canonicalUuid(entry->presetUuid)}});
    // An empty table still writes an empty "camera_array", so the next loadPreferences() parses a
    // document instead of calling createInitialCameraSettings().
    load(QJsonDocument(QJsonObject{{kCameraArray, cameras}, {"version", "1.0"}}).toJson(QJsonDocument::Indented));
  }
  HMSettings::sharedInstance()->writeSettings();
}

// Changes the table in memory only; persistPerCameraDefaultSettings() has to follow for the change
// to be stored. Null entries are skipped, and clear() comes before the lock because it takes fLock
// itself.
void HMPerCameraDefaultSettings::setPerCameraDefaultSettingsToApply(
    const std::vector<QVQtPerCameraDefaultSettingsForCamera*>& entries) {
  clear();
  std::lock_guard<std::mutex> hold(fLock);
  for (const QVQtPerCameraDefaultSettingsForCamera* entry : entries)
    if (entry && !entry->cameraName.isEmpty() && !canonicalUuid(entry->presetUuid).isEmpty())
      insertLocked(entry->makeKey(), std::unique_ptr<QVQtPerCameraDefaultSettingsForCamera>(entry->copy()));
}

std::vector<QVQtPerCameraDefaultSettingsForCamera*> HMPerCameraDefaultSettings::getPerCameraSettingsForView() {
  loadNewCameras();
  std::vector<QVQtPerCameraDefaultSettingsForCamera*> copies;
  {
    std::lock_guard<std::mutex> hold(fLock);
    for (const auto& [text, entry] : fEntries) copies.push_back(entry->copy());
  }
  // Sorting works on the copies, after the lock is released. Being stable, it leaves entries with
  // equal camera names in the table's order, greatest key first.
  std::stable_sort(copies.begin(), copies.end(), [](const auto* a, const auto* b) {
    return NaturalStringCompareLessThan(a->cameraName, b->cameraName);
  });
  return copies;
}

// Entries without a preset count too, so one listed camera is enough to turn this on.
bool HMPerCameraDefaultSettings::isFeatureEnabled() const {
  std::lock_guard<std::mutex> hold(fLock);
  return fFeatureEnabledForTesting || !fEntries.empty();
}

// True needs both result 0 and a record. The record is only a probe, and its reference is given
// back whatever the result was.
bool HMPerCameraDefaultSettings::doesPresetExist(const QString& uuid) {
  QVNDService* presets = QVNDService::sharedInstance();
  if (!presets || uuid.isEmpty()) return false;
  QVNDPresetWrapper* record = nullptr;
  const int result = presets->getPresetCopy(uuid, record);
  const bool found = result == 0 && record;
  if (result != 1016) CameraDefaultsLogged(result, __LINE__);
  if (record) record->Release();
  return found;
}

// The name and serial number are filled in only once the file type is accepted, so each early
// return leaves the camera name empty, which getPresetUUidForCameraKey() answers with no preset.
// The suffix is lowered first: "A.JPG" counts as JPEG. The metadata reference must be released on
// every path after it is obtained.
_tagECameraSettingsKey HMPerCameraDefaultSettings::getCameraKeyForPhoto(QVExplorePhoto* photo) {
  _tagECameraSettingsKey key;
  if (!photo) return key;
  QVExploreMetadataProperties* metadata = photo->metadataCopy();
  if (!metadata) return key;
  const QVQtPath path = photo->path();
  const QString suffix = path.path().section(u'.', -1).toLower();
  if (path.isRawPhoto() || suffix == QLatin1String("dng")) {
    key.fileType = kPerCameraRaw;
  } else if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
    key.fileType = kPerCameraJpeg;
  } else {
    metadata->Release();
    return key;
  }
  key.cameraName = metadata->model();
  key.serialNumber = metadata->toJson(false).value(QStringLiteral("serialNumber")).toString();
  metadata->Release();
  return key;
}

// An item that is not a photo becomes null in the cast and yields the empty key. The item is
// released only after the key has been read from it, and the catalogue reference last.
_tagECameraSettingsKey HMPerCameraDefaultSettings::getCameraKeyForExploreKey(const QVExploreKey& key) {
  QVExploreService* catalogue = QVExploreService::sharedInstanceAddRef();
  if (!catalogue) return {};
  QVExploreBaseItem* item = nullptr;
  const int result = catalogue->readCopy(key, QVExploreService::kReadMetadata, &item);
  CameraDefaultsLogged(result, __LINE__);
  _tagECameraSettingsKey out;
  if (result == 0 && item) out = getCameraKeyForPhoto(dynamic_cast<QVExplorePhoto*>(item));
  if (item) item->Release();
  catalogue->Release();
  return out;
}

QString HMPerCameraDefaultSettings::getPresetUUidForCameraKey(const _tagECameraSettingsKey& key) const {
  if (key.cameraName.isEmpty()) return QString();
  std::lock_guard<std::mutex> hold(fLock);
  QString uuid;
  if (auto found = fEntries.find(key.text()); found != fEntries.end()) uuid = canonicalUuid(found->second->presetUuid);
  // The "both" entry is tried when the exact entry is absent and also when it has no preset. For a
  // JPEG from CamA with an empty JPEG entry and preset P under "both", the answer is P.
  if (uuid.isEmpty()) {
    const _tagECameraSettingsKey both{key.cameraName, key.serialNumber, kPerCameraBoth};
    if (auto found = fEntries.find(both.text()); found != fEntries.end()) uuid = canonicalUuid(found->second->presetUuid);
  }
  return uuid;
}

// Only the photo's key is used: the photo is read again from the catalogue with its metadata, so
// the object passed in need not carry any. A non-null record must be released by the caller.
QVNDPresetWrapper* HMPerCameraDefaultSettings::getCameraPresetForPhoto(QVExplorePhoto* photo) const {
  if (!photo) return nullptr;
  const QString uuid = getPresetUUidForCameraKey(getCameraKeyForExploreKey(photo->key()));
  if (uuid.isEmpty()) return nullptr;
  QVNDService* presets = QVNDService::sharedInstance();
  if (!presets) return nullptr;
  QVNDPresetWrapper* record = nullptr;
  const int result = presets->getPresetCopy(uuid, record);
  if (result != 1016) CameraDefaultsLogged(result, __LINE__);
  return record;
}

// The feature check comes first, so with an empty table the catalogue is not touched. The item
// lives until the other overload has returned, and the catalogue reference is released on every
// path after it is obtained.
QVNDPresetWrapper* HMPerCameraDefaultSettings::getCameraPresetForPhoto(const QString& guid) const {
  if (guid.isEmpty() || !isFeatureEnabled()) return nullptr;
  QVExploreService* catalogue = QVExploreService::sharedInstanceAddRef();
  if (!catalogue) {
    CameraDefaultsLogged(1036, __LINE__);
    return nullptr;
  }
  QVExploreKey key;
  const int result = catalogue->keyForGuid(guid, &key);
  QVNDPresetWrapper* record = nullptr;
  if (result != 0) {
    CameraDefaultsLogged(result, __LINE__);
  } else if (!key.isValid()) {
    CameraDefaultsLogged(1016, __LINE__);
  } else {
    QVExploreBaseItem* item = nullptr;
    if (catalogue->readCopy(key, QVExploreService::kReadMetadata, &item) == 0 && item)
      record = getCameraPresetForPhoto(dynamic_cast<QVExplorePhoto*>(item));
    if (item) item->Release();
  }
  catalogue->Release();
  return record;
}
