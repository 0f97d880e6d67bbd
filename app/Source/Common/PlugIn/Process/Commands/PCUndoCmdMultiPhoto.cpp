// The multi-photo settings command pattern: the main thread's step, the thread's pass, its
// roll-back and the progress around it.
#include "PCUndoCmdMultiPhoto.h"

#include "HMConstants.h"
#include "PCEditDocsLog.h"
#include "QVLocale.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"

namespace {
// Ends the provider's progress when the pass leaves, whichever way it leaves: the main thread
// waiting in the modal run is never left waiting.
struct PCProgressEnd {
  // Borrowed: the command holds the reference and outlives the pass.
  IQVNDProgressProvider* provider;
  ~PCProgressEnd() {
    if (provider) provider->endProgress();
  }
};
}  // namespace

// The provider is not retained here, yet the destructor releases it, so the caller hands over one
// reference.
PCUndoCmdMultiPhoto::PCUndoCmdMultiPhoto(const QStringList& photos, IQVNDProgressProvider* provider,
                                         std::function<void()> callback)
    : QThread(nullptr), fProvider(provider), fCallback(std::move(callback)), fPhotos(photos) {}

PCUndoCmdMultiPhoto::~PCUndoCmdMultiPhoto() {
  // A subclass whose overrides use its own members must also wait in its own destructor, because
  // those members are gone by the time this runs.
  wait();
  if (fProvider) fProvider->Release();
}

void PCUndoCmdMultiPhoto::redo() {
  // Set before anything else, since execute() and run() choose their direction by it.
  fUndoing = false;
  const int err = redoInMemoryPhoto();
  if (err != 0) {
    PC_LOG_FAILURE(err);
    fResult = err;
    return;
  }
  execute();
}

void PCUndoCmdMultiPhoto::undo() {
  fUndoing = true;
  // Only logged, unlike in redo(): the photos are restored even if the open layer could not be.
  PC_LOG_FAILURE(undoInMemoryPhoto());
  execute();
}

// Runs the pass to its end in either mode and returns its code. On the calling thread there is no
// progress, so beginStage and updateStage just return 0.
int PCUndoCmdMultiPhoto::execute() {
  if (runsOnCallingThread()) {
    fProgress = nullptr;
    run();
    return fResult;
  }
  // Written before fPassLock is taken and freed below; run() takes the same lock and so sees this
  // pointer and fUndoing.
  fProgress = fProvider ? fProvider->makeProgress(progressTitle(), !fUndoing) : nullptr;
  { std::lock_guard<std::mutex> publish(fPassLock); }
  start(QThread::InheritPriority);
  if (fProvider) {
    fProvider->runProgress();
    fProvider->endProgress();
  }
  // The modal run may return while the pass is still finishing, so fResult is read only after the
  // thread has ended.
  wait();
  std::lock_guard<std::mutex> done(fPassLock);
  return fResult;
}

void PCUndoCmdMultiPhoto::run() {
  std::lock_guard<std::mutex> pass(fPassLock);
  // Declared after the lock and so destroyed before it: the progress ends while fPassLock is still
  // held.
  PCProgressEnd end{fProvider};
  int result = 0;
  if (!fUndoing) {
    result = doRedoPersistedPhotos();
    // A failed or cancelled do pass puts back what it had changed.
    if (result != 0) result = doUndoPersistedPhotos();
  } else {
    result = doUndoPersistedPhotos();
  }
  fResult = result;
  // Called on the thread that runs the pass with fPassLock held, so the callback must not start
  // this command again: execute() would block on that lock.
  if (result == 0 && fCallback) fCallback();
}

int PCUndoCmdMultiPhoto::beginStage(const char* name, int total) {
  if (!fProgress) return 0;
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromUtf8(name)));
  // Without a translation the English stage name itself is shown.
  CFStringRef translated = QVLocaleGetString(key.get());
  return QVProgressDoProgressBeginStage(fProgress, 1, translated ? translated : key.get(), total);
}

int PCUndoCmdMultiPhoto::updateStage(int value) {
  return fProgress ? QVProgressDoProgressUpdateStage(fProgress, value) : 0;
}

int PCUndoCmdMultiPhoto::storeSettings(const QString& guid, const QString& key, QVNDPresetWrapper* record) {
  QVNDService* service = QVNDService::sharedInstance();
  return service ? service->setSettingForPhoto(guid, key, record, false, true, QString()) : 1016;
}

// Collects into a local list and hands it over only when each photo was read, so a failure leaves
// outItems and fSettingsLoaded as they were.
int PCUndoCmdMultiPhoto::readCurrentSettings(QList<PCUndoCmdResetPhotoSettingsItem>& outItems) {
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) return 1016;
  countSettingsRead();
  QList<PCUndoCmdResetPhotoSettingsItem> items;
  for (const QString& guid : fPhotos) {
    QVNDPresetWrapper* record = nullptr;
    const int err = service->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), true, record);
    if (err != 0) {
      PC_LOG_FAILURE(err);
      return err;
    }
    // A photo without a current settings record gets no item, and so neither the do pass nor the
    // undo touches it.
    if (!record) continue;
    PCUndoCmdResetPhotoSettingsItem item;
    item.guid = guid;
    item.origData = record->data();
    item.record = QVRef<QVNDPresetWrapper>(record);
    items.append(item);
  }
  outItems = items;
  fSettingsLoaded = true;
  return 0;
}

// Reads the records under all keys a photo has, not just the current settings, again handing them
// over only as a complete set.
int PCUndoCmdMultiPhoto::readEverySetting(SettingsByPhoto& outRecords) {
  QVNDService* service = QVNDService::sharedInstance();
  if (!service) return 1016;
  countSettingsRead();
  SettingsByPhoto recorded;
  for (const QString& guid : fPhotos) {
    QStringList keys;
    int err = service->getSettingTypesForPhoto(guid, keys);
    for (const QString& key : keys) {
      // Also catches a failure of getSettingTypesForPhoto, before any record is read.
      if (err != 0) break;
      QVNDPresetWrapper* record = nullptr;
      err = service->getSettingForPhotoCopy(guid, key, false, record);
      // Wrapped even when the call failed, so that a record handed out with an error is still
      // released.
      if (record) recorded[guid].insert(key, QVRef<QVNDPresetWrapper>(record));
    }
    if (err != 0) {
      PC_LOG_FAILURE(err);
      return err;
    }
  }
  outRecords = recorded;
  fSettingsLoaded = true;
  return 0;
}

int PCUndoCmdMultiPhoto::storeNewSettings(QList<PCUndoCmdResetPhotoSettingsItem>& items, const char* stage,
                                          const std::function<int(PCUndoCmdResetPhotoSettingsItem&)>& make) {
  beginStage(stage, int(items.size()));
  int done = 0;
  for (PCUndoCmdResetPhotoSettingsItem& item : items) {
    // Data made by an earlier redo is stored again without calling make, so a repeated redo gives
    // the same bytes.
    if (item.newData.isEmpty()) {
      if (int err = make(item)) {
        PC_LOG_FAILURE(err);
        return err;
      }
    }
    // Still empty after make means there is nothing to change in this photo; its record is not
    // written.
    if (item.newData.isEmpty()) continue;
    item.record->setData(item.newData);
    if (int err = storeSettings(item.guid, HMConstants::currentNDESettingsKey(), item.record.get())) {
      PC_LOG_FAILURE(err);
      return err;
    }
    updateStage(++done);
  }
  return 0;
}

int PCUndoCmdMultiPhoto::storeOriginalSettings(QList<PCUndoCmdResetPhotoSettingsItem>& items, const char* stage,
                                               bool goOn) {
  // Without a completed read there are no originals to put back. A do pass that failed while
  // reading ends up here when it is rolled back, and stores nothing.
  if (!fSettingsLoaded) {
    PC_LOG_FAILURE(1003);
    return 1003;
  }
  int err = beginStage(stage, int(items.size()));
  // Code 1007 from the progress does not stop the restoring, here or in the loop below.
  if (err != 0 && err != 1007) {
    PC_LOG_FAILURE(err);
    return err;
  }
  int done = 0;
  for (PCUndoCmdResetPhotoSettingsItem& item : items) {
    item.record->setData(item.origData);
    err = storeSettings(item.guid, HMConstants::currentNDESettingsKey(), item.record.get());
    if (err != 0) {
      PC_LOG_FAILURE(err);
      // With goOn a failed store is logged and the next photo is tried, so the method can still
      // return 0. Without it the first failed store ends the loop, while codes from updateStage
      // are ignored.
      if (!goOn) return err;
    }
    err = updateStage(++done);
    if (goOn && err != 0 && err != 1007) return err;
  }
  return 0;
}
