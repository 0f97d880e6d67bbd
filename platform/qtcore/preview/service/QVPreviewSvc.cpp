// The preview service's life, configuration, listeners, entries and state machines.
#include "QVPreviewSvc.h"
#include "QVPreviewPicture.h"

#include <QMutexLocker>

#include "QVLog.h"
#include "QVStandInJournal.h"
#include "QVStandInResults.h"

// Keeps the process's one running service and the state that callers set around its workers.
// initialize puts an instance in place and shutdown takes it out, both under a file-level lock,
// while setFSMConfig starts worker threads. Configuration, exclusions and state machines sit
// behind fLock; pause state and the worker list sit behind fJobLock, and lifting a pause wakes the
// workers through fWork. Entries come out of the memory cache with a reference, which is either
// released here or handed to the caller.
QString QVPreviewSvc::sCurrentSettingsKey;
std::atomic<bool> QVPreviewSvc::sShutdown{false};

namespace {

QMutex& PreviewSvcLock() {
  static QMutex lock;
  return lock;
}

// Read and written only with PreviewSvcLock held. The pointer stands for the service's own
// reference, so whoever sets it to null must release or abandon the service.
QVPreviewSvc*& PreviewSvcInstance() {
  static QVPreviewSvc* instance = nullptr;
  return instance;
}

// Services whose workers did not end at shutdown: kept reachable (the list is never
// destroyed, not even at exit) and never deleted.
std::vector<QVPreviewSvc*>& AbandonedPreviewSvcs() {
  static auto* abandoned = new std::vector<QVPreviewSvc*>();
  return *abandoned;
}

}  // namespace

int QVPreviewSvc::initialize(const QString& productKey, const QString& workingColorSpace) {
  const int rc = QVStandInJournal::started("QVPreviewSvc", "QVPreviewSvc::initialize");
  if (rc != 0) return rc;
  QMutexLocker hold(&PreviewSvcLock());
  QVPreviewSvc* old = PreviewSvcInstance();
  PreviewSvcInstance() = nullptr;
  // The old workers must have ended before the reference is dropped, since a worker still running
  // would use a deleted service.
  if (old && old->stopWorkers())
    old->Release();
  else if (old)
    AbandonedPreviewSvcs().push_back(old);
  // An earlier shutdown leaves the flag true, which would keep the new service from making
  // callbacks.
  sShutdown.store(false);
  PreviewSvcInstance() = new QVPreviewSvc(productKey, workingColorSpace);
  return 0;
}

QVPreviewSvc* QVPreviewSvc::sharedInstance() {
  QMutexLocker hold(&PreviewSvcLock());
  return PreviewSvcInstance();
}

QVPreviewSvc* QVPreviewSvc::sharedInstanceAddRef() {
  QMutexLocker hold(&PreviewSvcLock());
  QVPreviewSvc* service = PreviewSvcInstance();
  // Counted while the lock is held: shutdown must take the same lock to remove the pointer before
  // it releases, so the service cannot be deleted between the read and AddRef.
  if (service) service->AddRef();
  return service;
}

int QVPreviewSvc::shutdown() {
  sShutdown.store(true);
  QVStandInJournal::stopped("QVPreviewSvc");
  QVPreviewSvc* service = nullptr;
  {
    // Only the removal is locked. The join below can take up to 2 s, and meanwhile sharedInstance
    // returns null at once instead of blocking.
    QMutexLocker hold(&PreviewSvcLock());
    service = PreviewSvcInstance();
    PreviewSvcInstance() = nullptr;
  }
  if (service) {
    if (service->stopWorkers()) {
      service->Release();  // the service's own reference; callers' references keep it
    } else {
      QVLogUTF8("The preview service left a worker stuck in a decoder behind at shutdown.\n");
      QMutexLocker hold(&PreviewSvcLock());
      AbandonedPreviewSvcs().push_back(service);
    }
  }
  // A forced result changes only the return value; the service has been stopped and removed by
  // then.
  return QVStandInResults::forced("QVPreviewSvc::shutdown");
}

QVPreviewSvc::~QVPreviewSvc() = default;

void QVPreviewSvc::setMetadataTools(IQVPreviewSvcMetadataTools* tools) {
  QMutexLocker hold(&fLock);
  // Deletes the previous tools with fLock held, so their destructor must not call a method here
  // that takes fLock.
  fMetadataTools.reset(tools);
}

void QVPreviewSvc::setBadFilesProvider(IQVPreviewSvcBadFilesProvider* provider) {
  QMutexLocker hold(&fLock);
  fBadFilesProvider = provider;
}

void QVPreviewSvc::loadConfig(QVConfig*) {
  QMutexLocker hold(&fLock);
  fConfigLoaded = true;
}

void QVPreviewSvc::setFSMConfig(const QVPreviewSvcClientConfig& config) {
  int count = 1;
  {
    QMutexLocker hold(&fLock);
    fClientConfig = config;
    // The largest class wins, not the sum: counts of 2 and 4 give 4 workers, and an empty map or
    // only zeros gives 1.
    for (int threads : config.fThreads) count = std::max(count, threads);
  }
  startWorkers(count);
}

void QVPreviewSvc::pause() {
  std::lock_guard<std::mutex> hold(fJobLock);
  ++fPauseCount;
}

void QVPreviewSvc::resume() {
  {
    std::lock_guard<std::mutex> hold(fJobLock);
    if (fPauseCount == 0) return;
    // An inner pair ends here: the outer pause still holds generation back.
    if (--fPauseCount > 0) return;
  }
  // Notified after the lock is released, so woken workers need not wait for this thread. After two
  // pauses, the first resume leaves the count at 1 and wakes nobody; the second reaches this line.
  fWork.notify_all();
}

bool QVPreviewSvc::isPaused() const {
  std::lock_guard<std::mutex> hold(fJobLock);
  return fPauseCount > 0;
}

int QVPreviewSvc::pauseCount() const {
  std::lock_guard<std::mutex> hold(fJobLock);
  return fPauseCount;
}

void QVPreviewSvc::setExclusionList(const QList<QVQtPath>& paths) {
  QMutexLocker hold(&fLock);
  fExclusions = paths;
}

QList<QVQtPath> QVPreviewSvc::exclusionList() const {
  QMutexLocker hold(&fLock);
  return fExclusions;
}

void QVPreviewSvc::removeExclusion(const QVQtPath& path) {
  QMutexLocker hold(&fLock);
  fExclusions.removeAll(path);
}

bool QVPreviewSvc::isExcluded(const QVQtPath& path) const {
  QMutexLocker hold(&fLock);
  for (const QVQtPath& excluded : fExclusions)
    if (excluded.path() == path.path()) return true;
  return false;
}

int32_t QVPreviewSvc::addListener(IPreviewSvcListener* listener) { return fListeners.add(listener); }

void QVPreviewSvc::removeListener(IPreviewSvcListener* listener) { fListeners.remove(listener); }

void QVPreviewSvc::setPreflightDiskCacheProvider(IPreviewSvcDiskCacheProvider* provider) {
  // Waits for the workers holding the lock shared, so a provider must not call this from inside
  // createCacheCollection: it would wait for itself.
  std::unique_lock<std::shared_mutex> hold(fDiskCacheProviderLock);
  fDiskCacheProvider = provider;
}

QVPreviewSvcEntry* QVPreviewSvc::checkCacheCopy(const QVExploreKey& key) {
  return key.isValid() ? fMemCache.findCopy(key) : nullptr;
}

QVPreviewSvcEntry* QVPreviewSvc::makeCacheCopy(const QVQtPath& path, const QVExploreKey& key) {
  return key.isValid() ? fMemCache.findOrMakeCopy(key, path) : nullptr;
}

void QVPreviewSvc::invalidatePreview(const QVExploreKey& key) {
  {
    QMutexLocker hold(&fLock);
    // Recorded even when the key has no entry, and once per call, so a key can appear several
    // times.
    fInvalidated.append(key);
  }
  if (QVPreviewSvcEntry* entry = fMemCache.findCopy(key)) {
    // A run under way read the photo as it was: its picture is refused and it runs again.
    entry->nextGeneration();
    const int32_t state = entry->state();
    // A queued or running entry is left to its run, which the new generation already makes
    // outdated; an idle one has no run to replace its picture, so it is cleared here.
    if (state != QVPreviewSvcEntry::kStateQueued && state != QVPreviewSvcEntry::kStateRunning) entry->clear();
    entry->Release();
  }
}

QList<QVExploreKey> QVPreviewSvc::invalidatedKeys() const {
  QMutexLocker hold(&fLock);
  return fInvalidated;
}

void QVPreviewSvc::removePreview(const QVExploreKey& key) { fMemCache.remove(key); }

void QVPreviewSvc::emptyMemoryCache(const QList<QVQtPath>& paths) { fMemCache.empty(paths); }

// Unlike invalidatePreview, this leaves the generation alone: a queued or running entry is
// untouched and its picture is still accepted.
void QVPreviewSvc::resetFSM(const QVExploreKey& key) {
  if (QVPreviewSvcEntry* entry = fMemCache.findCopy(key)) {
    const int32_t state = entry->state();
    if (state != QVPreviewSvcEntry::kStateQueued && state != QVPreviewSvcEntry::kStateRunning) entry->clear();
    entry->Release();
  }
}

int64_t QVPreviewSvc::memoryCacheUse() const { return fMemCache.memoryUse(); }

void QVPreviewSvc::addThumbnailHQ(QVPreviewSvcEntry* entry, const QImage& image, const QString& settingsUuid,
                                  int32_t serial, const QString& displayProfile) {
  if (!entry || image.isNull()) return;
  entry->addThumbnailHQ(image, settingsUuid, serial, displayProfile);
  // fMemoryCacheSize is a public field that may have changed, so the budget is renewed before
  // added can trim against it. A value of 2048 gives 2,097,152 bytes.
  fMemCache.setBudget(int64_t(fMemoryCacheSize) * 1024);
  fMemCache.added(int64_t(image.sizeInBytes()));
}

const QVPreviewSvcStateMachine* QVPreviewSvc::getStateMachine(const QString& suffix, const QString& mode) {
  // Checked before the map is touched, because operator[] would leave an empty slot for an unknown
  // mode.
  if (mode != QLatin1String("fast") && mode != QLatin1String("accurate")) return nullptr;
  QMutexLocker hold(&fLock);
  // Suffixes differing only in case share a machine, built with the spelling first asked for.
  // Later insertions do not move it, so the returned pointer stays good after the lock is
  // released.
  auto& slot = fMachines[{suffix.toLower(), mode}];
  if (!slot) slot = std::make_unique<QVPreviewSvcStateMachine>(suffix, mode);
  return slot.get();
}

void QVPreviewSvc::changeFSM(const QString& from, const QString& to) {
  QMutexLocker hold(&fLock);
  if (from == to)
    fModeChanges.remove(from);
  else
    fModeChanges.insert(from, to);
}

QString QVPreviewSvc::effectiveMode(const QString& mode) const {
  QMutexLocker hold(&fLock);
  // One step only, never a chain: with fast changed to accurate and accurate to fast, asking for
  // fast gives accurate. A mode without a change gives itself.
  return fModeChanges.value(mode, mode);
}

void QVPreviewSvc::pauseFSM() {
  std::lock_guard<std::mutex> hold(fJobLock);
  // A flag, not a count like pause(): one resumeFSM ends any number of pauseFSM calls, and neither
  // pair lifts the other's hold.
  fFsmPaused = true;
}

void QVPreviewSvc::resumeFSM() {
  {
    std::lock_guard<std::mutex> hold(fJobLock);
    fFsmPaused = false;
  }
  fWork.notify_all();
}

QString QVPreviewSvc::productKey() const { return fProductKey; }

QString QVPreviewSvc::workingColorSpace() const { return fWorkingColorSpace; }

QMap<int, int> QVPreviewSvc::workerThreads() const {
  QMutexLocker hold(&fLock);
  return fClientConfig.fThreads;
}

int QVPreviewSvc::workerCount() const {
  std::lock_guard<std::mutex> hold(fJobLock);
  return int(fWorkers.size());
}

IQVPreviewSvcMetadataTools* QVPreviewSvc::metadataTools() const {
  QMutexLocker hold(&fLock);
  // Lent, not handed over: the pointer is good only until the next setMetadataTools or the end of
  // the service.
  return fMetadataTools.get();
}

IQVPreviewSvcBadFilesProvider* QVPreviewSvc::badFilesProvider() const {
  QMutexLocker hold(&fLock);
  return fBadFilesProvider;
}

bool QVPreviewSvc::configLoaded() const {
  QMutexLocker hold(&fLock);
  return fConfigLoaded;
}

int QVPreviewSvc::pictureOfImage(QVImageRef image, QImage* out) { return QVPreviewPicture::fromImage(image, out); }
