// The preset and sidecar service: the photos' settings records, the shutdown and the change bus.
#include "QVNDService.h"

#include <QMutexLocker>

#include <utility>

#include "QVStandInJournal.h"
#include "QVStandInResults.h"

#include "QVCoreTypes.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDSettingsStore.h"

// Reads, writes and deletes photo settings and presets in a settings store and tells others about
// the changes. fLock guards the pointers to the store, the bus and the parameters: methods copy or
// reference what they need under it, then work with it released. A change goes to the store first,
// and only if that succeeds are the observer and the bus told. The bus is made for the first
// listener, and shutdown lets go of store, parameters and bus together.
const QString QVNDService::kRawPresetExtension = QStringLiteral(".qvpreset");
const QString QVNDService::kSidecarExtension = QStringLiteral(".zelk");
const QString QVNDService::kRawResizePresetExtension = QStringLiteral(".qvr");

namespace {

// The photo's id, the key and the modification date are not part of this row: write takes the
// first two as arguments, and the date is filled in only when reading.
QVNDSettingsStore::Row NDServiceRow(const QVNDPresetWrapper& record) {
  QVNDSettingsStore::Row row;
  row.data = record.data();
  row.usage = record.usage();
  row.uuid = record.uuid();
  row.name = record.name();
  row.pluginIDs = record.pluginIDs();
  return row;
}

// Returns a new record whose one reference belongs to the caller.
QVNDPresetWrapper* NDServiceRecord(const QVNDSettingsStore::Row& row, const QString& guid) {
  auto* record = new QVNDPresetWrapper(row.data, guid);
  record->setUsage(row.usage);
  record->setUuid(row.uuid);
  record->setName(row.name);
  record->setPluginIDs(row.pluginIDs);
  record->setModificationDate(row.modified);
  return record;
}

}  // namespace

// Opens a store on first use, under the lock so that two threads cannot each make one. If opening
// fails, fStore stays null, the caller gets null and the next call tries again. The shared pointer
// returned keeps its store open even if openStore or shutdown replaces it meanwhile.
std::shared_ptr<QVNDSettingsStore> QVNDService::store() {
  QMutexLocker hold(&fLock);
  if (!fStore) {
    auto made = std::make_shared<QVNDSettingsStore>();
    if (made->open(QString()) == 0) fStore = made;
  }
  return fStore;
}

int QVNDService::openStore(const QString& folder) {
  auto made = std::make_shared<QVNDSettingsStore>();
  // The new store is opened before the old one is touched, so a failure leaves the service working
  // as before.
  if (const int err = made->open(folder)) return err;
  // Declared outside the locked block, so the old store is not closed while fLock is held.
  std::shared_ptr<QVNDSettingsStore> previous;
  {
    QMutexLocker hold(&fLock);
    previous = std::move(fStore);
    fStore = std::move(made);
  }
  return loadCategories();  // the previous store closes with its last user
}

// Reads fStore directly and not through store(), so that asking does not open a store; without one
// the answer is a default Recovery.
QVNDSettingsStore::Recovery QVNDService::storeRecovery() const {
  std::shared_ptr<QVNDSettingsStore> held;
  {
    QMutexLocker hold(&fLock);
    held = fStore;
  }
  return held ? held->recovery() : QVNDSettingsStore::Recovery();
}

bool QVNDService::wasDatabaseRestored() const { return storeRecovery().recovered; }

QString QVNDService::settingsDatabasePath() {
  const std::shared_ptr<QVNDSettingsStore> held = store();
  return held ? held->path() : QString();
}

int QVNDService::snapshotDatabase(const QString& path) {
  const std::shared_ptr<QVNDSettingsStore> held = store();
  return held ? held->snapshot(path) : 1003;
}

// Without a bus nobody has listened yet, or the service was shut down, and the message is dropped.
// The reference keeps the bus alive if shutdown runs during the send. For presets, key carries the
// preset's id, which the common presets' manager reads back as presetID.
void QVNDService::postMessage(int kind, const QString& guid, const QString& key, const QString& context) {
  Bus* bus = busAddRef(false);
  if (!bus) return;
  bus->sendMessages({QVNDServiceMsg{kind, guid, key.toUtf8(), context}});
  bus->Release();
}

int QVNDService::getSettingForPhotoCopy(const QString& guid, const QString& key, bool readSidecar,
                                        QVNDPresetWrapper*& outRecord) {
  int rc = getStoredSettingCopy(guid, key, outRecord);
  // A store error is returned as it is; the sidecar is tried only after a clean read that found
  // nothing.
  if (rc != 0 || outRecord || !readSidecar) return rc;
  // None stored: the photo's sidecar may hold what this store lost or never had.
  if (takeInSidecar(guid)) rc = getStoredSettingCopy(guid, key, outRecord);
  return rc;
}

// A setting that is not there is no error: the result is 0 with a null outRecord, so callers must
// test both.
int QVNDService::getStoredSettingCopy(const QString& guid, const QString& key, QVNDPresetWrapper*& outRecord) {
  outRecord = nullptr;
  if (guid.isEmpty() || key.isEmpty()) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  const std::shared_ptr<QVNDSettingsStore> held = store();
  if (!held) return 1003;
  QVNDSettingsStore::Row row;
  bool found = false;
  if (const int err = held->read(guid, key, &row, &found)) return err;
  if (found) outRecord = NDServiceRecord(row, guid);
  return 0;
}

int QVNDService::setSettingForPhoto(const QString& guid, const QString& key, QVNDPresetWrapper* record, bool notify,
                                    bool canWriteSidecar, const QString& context) {
  // Empty data is refused here; removeSettingForPhoto passes empty data to the observer to report
  // a removal.
  if (guid.isEmpty() || key.isEmpty() || !record || record->data().isEmpty()) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  // The photo's id is part of the name, so a forced result can be set for a single photo.
  if (const int forced = QVStandInResults::forced(QStringLiteral("QVNDService::setSettingForPhoto:") + guid)) {
    QV_LOG_EVENT(forced);
    return forced;
  }
  const std::shared_ptr<QVNDSettingsStore> held = store();
  if (!held) return 1003;
  // Nobody is told of a write that failed.
  if (const int err = held->write(guid, key, NDServiceRow(*record))) return err;
  bool wantSidecar = false;
  {
    QVRef<QVNDServiceParams> params;
    {
      QMutexLocker hold(&fLock);
      // shutdown clears fParams, so a reference is taken under the lock and the flag is read
      // afterwards.
      params = fParams;
    }
    wantSidecar = canWriteSidecar && params && params->fWriteSidecars;
  }
  tellPhotoSettingsObserver(guid, key, record->data());
  if (notify) postMessage(203, guid, key, context);
  // Does not depend on notify: a silent change can still ask for a sidecar.
  if (wantSidecar) postMessage(kMsgSidecarWanted, guid, key, context);
  return 0;
}

void QVNDService::setPhotoSettingsObserver(PhotoSettingsObserver observer) {
  QMutexLocker hold(&fLock);
  fPhotoSettingsObserver = std::move(observer);
}

void QVNDService::tellPhotoSettingsObserver(const QString& guid, const QString& key, const QByteArray& data) {
  PhotoSettingsObserver observer;
  {
    QMutexLocker hold(&fLock);
    // The observer is copied and then called without fLock, so it may call back into the service.
    // A call already under way goes to the old observer even after it has been replaced.
    observer = fPhotoSettingsObserver;
  }
  if (observer) observer(guid, key, data);
}

int QVNDService::removeSettingForPhoto(const QString& guid, const QString& key, const QString& context) {
  if (guid.isEmpty() || key.isEmpty()) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  const std::shared_ptr<QVNDSettingsStore> held = store();
  if (!held) return 1003;
  bool removed = false;
  if (const int err = held->remove(guid, key, &removed)) return err;
  // Nothing was stored, so there is no change to report, and the photo's sidecar may still be
  // read.
  if (!removed) return 0;
  {
    // Removed here: its sidecar, until written again, must not bring it back.
    QMutexLocker hold(&fLock);
    fSidecarTried.insert(guid);
  }
  tellPhotoSettingsObserver(guid, key, QByteArray());
  postMessage(208, guid, key, context);
  return 0;
}

int QVNDService::getSettingTypesForPhoto(const QString& guid, QStringList& outKeys) {
  outKeys.clear();
  if (guid.isEmpty()) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  const std::shared_ptr<QVNDSettingsStore> held = store();
  if (!held) return 1003;
  return held->keys(guid, &outKeys);
}

bool QVNDService::hasPhotoSettings(const QString& guid, const QString& key) {
  QVNDPresetWrapper* record = nullptr;
  // Leaves the sidecar out, so the question itself takes nothing into the store. A read error
  // counts as no settings.
  if (getSettingForPhotoCopy(guid, key, false, record) != 0 || !record) return false;
  record->Release();
  return true;
}

// Looks among the factory presets first, then the styles, then the user's presets. An empty or
// unknown id gives 0 with a null preset.
int QVNDService::getPresetCopy(const QString& presetID, QVNDPresetWrapper*& outPreset) {
  outPreset = nullptr;
  if (presetID.isEmpty()) return 0;
  if ((outPreset = factoryPresetCopy(presetID))) return 0;
  const std::shared_ptr<QVNDSettingsStore> held = store();
  if (!held) return 1003;
  QVNDSettingsStore::Row row;
  QString guid;
  bool found = false;
  for (int usage : {int(QVNDPresetWrapper::kUsageFilterPreset), int(QVNDPresetCategory::kUsagePreset)}) {
    // Stops after a hit, so a match among the styles is not overwritten by the second search.
    if (found) break;
    if (const int err = held->findByUuid(presetID, usage, &row, &guid, &found)) return err;
  }
  if (found) {
    outPreset = NDServiceRecord(row, guid);
    // A preset's row is kept under its category's uuid, so the key tells where it belongs.
    outPreset->setCategories({row.key});
  }
  return 0;
}

// Searches photo settings only, so the uuid of a style or user preset finds nothing here.
int QVNDService::getPhotoSettingCopyByUuid(const QString& uuid, QVNDPresetWrapper*& outRecord) {
  outRecord = nullptr;
  if (uuid.isEmpty()) return 0;
  const std::shared_ptr<QVNDSettingsStore> held = store();
  if (!held) return 1003;
  QVNDSettingsStore::Row row;
  QString guid;
  bool found = false;
  if (const int err = held->findByUuid(uuid, QVNDPresetWrapper::kUsagePhotoSettings, &row, &guid, &found)) return err;
  if (found) outRecord = NDServiceRecord(row, guid);
  return 0;
}

int QVNDService::deletePreset(const QString& presetID, bool, const QString& context) {
  if (const int forced = QVStandInResults::forced(QStringLiteral("QVNDService::deletePreset"))) return forced;
  {
    QMutexLocker hold(&fLock);
    fDeletedPresets.append(presetID);
  }
  if (presetID.isEmpty()) return 0;
  // Factory presets cannot be deleted. The copy is fetched only to learn whether the id is one of
  // them.
  if (QVNDPresetWrapper* factory = factoryPresetCopy(presetID)) {
    factory->Release();
    return kQVResultInvalidRequest;
  }
  const std::shared_ptr<QVNDSettingsStore> held = store();
  if (!held) return 1003;
  // A style, or one of the user's presets.
  int removedAll = 0;
  // Both usages are searched and the counts added up: 0 styles and 1 user preset give 1 and a
  // single message. An unknown id gives 0 and returns without one.
  for (int usage : {int(QVNDPresetWrapper::kUsageFilterPreset), int(QVNDPresetCategory::kUsagePreset)}) {
    int removed = 0;
    if (const int err = held->removeByUuid(presetID, usage, &removed)) return err;
    removedAll += removed;
  }
  if (removedAll > 0) postMessage(kMsgPresetDeleted, QString(), presetID, context);
  return 0;
}

int QVNDService::getPresetsCopy(QList<QVNDPresetWrapper*>& outPresets) {
  outPresets.clear();
  const std::shared_ptr<QVNDSettingsStore> held = store();
  if (!held) return 1003;
  QList<QVNDSettingsStore::Row> rows;
  QStringList guids;
  if (const int err = held->findAll(QVNDPresetWrapper::kUsageFilterPreset, &rows, &guids)) return err;
  // rows and guids run in parallel, and each record made here has to be released by the caller.
  for (int i = 0; i < rows.size(); ++i) outPresets.append(NDServiceRecord(rows[i], guids[i]));
  return 0;
}

int QVNDService::getPresetsCopy(const QString& pluginID, QList<QVNDPresetWrapper*>& outPresets) {
  const int err = getPresetsCopy(outPresets);
  if (err != 0 || pluginID.isEmpty()) return err;
  QList<QVNDPresetWrapper*> kept;
  for (QVNDPresetWrapper* preset : std::as_const(outPresets)) {
    // A preset without plugin ids belongs to all modules and is kept. One that is filtered out is
    // released here, because the caller will no longer see it.
    if (preset->pluginIDs().isEmpty() || preset->pluginIDs().contains(pluginID))
      kept.append(preset);
    else
      preset->Release();
  }
  outPresets = kept;
  return 0;
}

int QVNDService::getNewerTypeExistsForPhoto(const QString& /*guid*/, bool& outExists) {
  outExists = false;
  return 0;
}

int QVNDService::getSettingForPhotoCopy(const QString& globalID, const QString& moduleID,
                                        QVNDSettingRecord** outSetting) {
  if (!outSetting) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outSetting = nullptr;
  if (const int forced = QVStandInResults::forced("QVNDService::getSettingForPhotoCopy")) return forced;
  // Empty ids count as nothing stored, with code 0, whereas the call below would report a bad
  // parameter.
  if (globalID.isEmpty() || moduleID.isEmpty()) return 0;
  QVNDPresetWrapper* record = nullptr;
  const int err = sharedInstance()->getSettingForPhotoCopy(globalID, moduleID, false, record);
  if (record) {
    *outSetting = new QVNDSettingRecord(record->data(), record->pluginIDs());
    record->Release();
  }
  return err;
}

void QVNDService::storeSettingForTesting(const QString& globalID, const QString& moduleID, const QByteArray& data,
                                         const QStringList& writers) {
  QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(data, globalID));
  record->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
  record->setPluginIDs(writers);
  // Takes the normal write path without bus messages; the photo settings observer is still told.
  sharedInstance()->setSettingForPhoto(globalID, moduleID, record.get(), false, false, QString());
}

void QVNDService::clearStoredSettingsForTesting() {
  if (const std::shared_ptr<QVNDSettingsStore> held = sharedInstance()->store()) held->clear();
}

// The pointers are detached under the lock, but the bus is shut down after it is released, because
// a listener may call the service and need fLock at that moment. The service's own reference to
// the bus passes to the local variable and is given back at the end.
int QVNDService::shutdown() {
  QVStandInJournal::stopped("QVNDService");
  Bus* bus = nullptr;
  {
    QVNDService* service = sharedInstance();
    QMutexLocker hold(&service->fLock);
    service->fParams = QVRef<QVNDServiceParams>();
    service->fStore.reset();  // closes with its last user; a later use opens one in memory
    bus = service->fBus;
    service->fBus = nullptr;
  }
  if (bus) {
    bus->shutdown();
    bus->Release();
  }
  return QVStandInResults::forced("QVNDService::shutdown");
}

uint32_t QVNDService::stackSettingsToBitfield(const QByteArray& settingsData) {
  (void)settingsData;
  return static_cast<uint32_t>(QVStandInResults::forced("QVNDService::stackSettingsToBitfield"));
}

// Returns the bus with a reference the caller must release, or null when there is none and make is
// false. The reference is added under fLock, so shutdown cannot drop the last one in between.
QVNDService::Bus* QVNDService::busAddRef(bool make) {
  QMutexLocker hold(&fLock);
  if (!fBus && make) fBus = new Bus();
  if (fBus) fBus->AddRef();
  return fBus;
}

void QVNDService::addListener(Bus::IQVMessageBusListener* listener, int intervalMs) {
  if (!listener) return;
  // Makes the bus if there is none, also after a shutdown.
  Bus* bus = busAddRef(true);
  bus->addListener(listener, intervalMs);
  bus->Release();
}

void QVNDService::removeListener(Bus::IQVMessageBusListener* listener) {
  if (!listener) return;
  // With no bus there is nothing to remove from, so a listener may also be taken off after the
  // service was shut down.
  if (Bus* bus = busAddRef(false)) {
    bus->removeListener(listener);
    bus->Release();
  }
}

// Passes on the bus's own result; without a bus the messages are dropped and 0 is returned.
int QVNDService::postMessagesForTesting(const std::vector<QVNDServiceMsg>& messages) {
  Bus* bus = busAddRef(false);
  if (!bus) return 0;
  const int rc = bus->sendMessages(messages);
  bus->Release();
  return rc;
}
