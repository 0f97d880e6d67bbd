// The browsed folders' watcher: its folders registered with the catalogue's folder watcher, the
// changed files' previews dropped on that watcher's thread, the settle timer on the main thread.
#include "BRPreviewWatcher.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>

#include "HMUtils.h"
#include "IBRController.h"
#include "QVExploreItemLocker.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNDService.h"
#include "QVNDSidecarFile.h"
#include "QVPreviewSvc.h"

namespace {

constexpr char kBRPreviewWatcherName[] = "BRPreviewWatcher";

void BRPreviewWatcherLog(int rc, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, line);
}

// The preview service while it takes calls: none once its shutdown began.
QVPreviewSvc* BRPreviewWatcherPreviews() {
  if (QVPreviewSvc::sShutdown.load()) return nullptr;
  return QVPreviewSvc::sharedInstance();
}

}  // namespace

BRPreviewWatcher::BRPreviewWatcher(IBRController* controller, int delay, const std::function<void()>& callback)
    : fController(controller), fCallback(callback), fExploreSvc(QVExploreService::sharedInstanceAddRef()) {
  setObjectName(QString::fromLatin1(kBRPreviewWatcherName));
  fDelayTimer.setObjectName(QStringLiteral("mFolderChangedCallbackDelay"));
  fDelayTimer.setSingleShot(true);
  // Never before the quiet time is over (a coarse timer may fire 5 % early).
  fDelayTimer.setTimerType(Qt::PreciseTimer);
  fDelayTimer.setInterval(delay);
  connect(&fDelayTimer, &QTimer::timeout, this, [this] {
    if (fCallback) fCallback();
  });
  connect(this, &BRPreviewWatcher::folderChangedSignal, this, &BRPreviewWatcher::folderChangedStartDelaySlot);
  if (fExploreSvc) {
    QVExploreDSWatcher* watcher = fExploreSvc->dataSourceWatcher();
    // Paused until the browse module is first shown.
    watcher->pause(this);
    watcher->addObserver(this);
  }
}

BRPreviewWatcher::~BRPreviewWatcher() {
  fDelayTimer.stop();
  disconnect(this, &BRPreviewWatcher::folderChangedSignal, this, &BRPreviewWatcher::folderChangedStartDelaySlot);
  unwatchPaths();
  if (fExploreSvc) {
    // Once this returns no callback runs on this watcher any more.
    fExploreSvc->dataSourceWatcher()->removeObserver(this);
    fExploreSvc->Release();
  }
}

void BRPreviewWatcher::folderChangedStartDelaySlot() { fDelayTimer.start(); }

int BRPreviewWatcher::watchPath(const QVQtPath& folder) {
  QMutexLocker hold(&fLock);
  if (folder.isEmpty()) return 0;
  if (!fExploreSvc) return 1063;
  QString guid;
  int rc = fExploreSvc->guidFromPath(folder, &guid);
  if (rc != 0) {
    BRPreviewWatcherLog(rc, __LINE__);
    return rc;
  }
  rc = fExploreSvc->dataSourceWatcher()->watch(folder, this);
  if (rc != 0) {
    BRPreviewWatcherLog(rc, __LINE__);
    return rc;
  }
  fWatchedPaths.append(folder);
  fPathsByGuid.insert(guid, folder);
  return 0;
}

int BRPreviewWatcher::unwatchPath(const QString& guid) {
  QMutexLocker hold(&fLock);
  const auto found = fPathsByGuid.find(guid);
  if (found == fPathsByGuid.end() || !fExploreSvc) return 0;
  const QVQtPath path = found.value();
  const int rc = fExploreSvc->dataSourceWatcher()->unwatch(path, this);
  BRPreviewWatcherLog(rc, __LINE__);
  fPathsByGuid.erase(found);
  fWatchedPaths.removeOne(path);
  return rc;
}

int BRPreviewWatcher::unwatchPaths() {
  QMutexLocker hold(&fLock);
  if (fExploreSvc)
    for (const QVQtPath& path : std::as_const(fWatchedPaths))
      BRPreviewWatcherLog(fExploreSvc->dataSourceWatcher()->unwatch(path, this), __LINE__);
  fWatchedPaths.clear();
  fPathsByGuid.clear();
  return 0;
}

int BRPreviewWatcher::pause() {
  fPaused = true;
  return fExploreSvc ? fExploreSvc->dataSourceWatcher()->pause(this) : 0;
}

int BRPreviewWatcher::resume() {
  fPaused = false;
  return fExploreSvc ? fExploreSvc->dataSourceWatcher()->resume(this) : 0;
}

QList<QVQtPath> BRPreviewWatcher::watchedPaths() const {
  QMutexLocker hold(&fLock);
  return fWatchedPaths;
}

QVQtPath BRPreviewWatcher::pathForGuid(const QString& guid) const {
  QMutexLocker hold(&fLock);
  return fPathsByGuid.value(guid);
}

void BRPreviewWatcher::folderChanged(const QVQtPath&) {}

void BRPreviewWatcher::dataSourceChangedCallback(const QList<QVExploreDSWatcherResult>& results) {
  const int rc = handleChanges(results);
  if (rc != 0 && rc != 1007) QVLogUTF8("BRPreviewWatcher::dataSourceChangedCallback() error: %d\n", rc);
}

int BRPreviewWatcher::handleChanges(const QList<QVExploreDSWatcherResult>& results) {
  if (!fExploreSvc) return 1063;
  int structural = 0;
  QList<QVQtPath> toRecatalogue;
  for (const QVExploreDSWatcherResult& result : results) {
    // A settings sidecar another program rewrote: its photos are marked, and the browse view asks
    // which settings count. New ones (a photo moved in, ours written) are no conflict.
    if (result.path.path().endsWith(QVNDService::kSidecarExtension)) {
      const bool ours = QVNDSidecarFile::writtenHere(result.path.path());
      if (result.kind == QVExploreDSWatcherResult::kChanged && result.contentChanged && !ours)
        markSidecarConflict(result.path);
      else if (ours && HMUtils::startupTraceEnabled())
        HMUtils::extraLoggingForStartupCrash(QStringLiteral("sidecar: own write seen ") + result.path.path());
      continue;
    }
    QVExploreKey key;
    const int rc = fExploreSvc->keyFromPath(result.path, &key);
    if (rc != 0) return rc;  // the rest of the call is skipped; what was dropped stays dropped
    switch (result.kind) {
      case QVExploreDSWatcherResult::kChanged:
        if (!result.contentChanged) break;
        // The folder's own cataloguing, which follows, announces what it sees; a second
        // cataloguing by force would announce the change twice and render the photo twice.
        if (!result.catalogueSees) toRecatalogue.append(result.path);
        fController->removePhotoFromDiskCache(key);
        if (QVPreviewSvc* previews = BRPreviewWatcherPreviews()) previews->invalidatePreview(key);
        break;
      case QVExploreDSWatcherResult::kRemoved:
        if (QVPreviewSvc* previews = BRPreviewWatcherPreviews()) previews->removePreview(key);
        fController->removePhotoFromDiskCache(key);
        ++structural;
        break;
      case QVExploreDSWatcherResult::kAdded:
        ++structural;
        break;
      default:
        break;
    }
  }
  // Queued to the main thread, where the timer lives.
  if (structural > 0) emit folderChangedSignal();
  for (const QVQtPath& path : std::as_const(toRecatalogue)) {
    QVExploreKey key;
    if (fExploreSvc->keyFromPath(path, &key) != 0) break;
    BRPreviewWatcherLog(fExploreSvc->catalogFileAsync(key, QVExploreService::kCatalogFileForce, 0), __LINE__);
  }
  return 0;
}

void BRPreviewWatcher::markSidecarConflict(const QVQtPath& sidecar) {
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("sidecar: changed elsewhere ") + sidecar.path());
  // The photos of the sidecar: the catalogued files of its folder with its base name.
  const QFileInfo info(sidecar.path());
  const QDir folder = info.absoluteDir();
  const QStringList names = folder.entryList({info.completeBaseName() + QStringLiteral(".*")}, QDir::Files);
  for (const QString& name : names) {
    if (name.endsWith(QVNDService::kSidecarExtension)) continue;
    QVExploreKey key;
    if (fExploreSvc->keyFromPath(QVQtPath(folder.filePath(name)), &key) != 0 || !key.isValid()) continue;
    QVExploreBaseItem* item = nullptr;
    if (fExploreSvc->readCopy(key, 0, &item) != 0 || !item) continue;
    QVRef<QVExploreBaseItem> owned(item);
    auto* photo = dynamic_cast<QVExplorePhoto*>(item);
    if (!photo) continue;
    {
      QVExploreItemLocker lock(photo);
      if (photo->corruptState() == QVExplorePhoto::kCorruptSidecarConflict) continue;
      photo->setCorruptState(QVExplorePhoto::kCorruptSidecarConflict);
    }
    BRPreviewWatcherLog(fExploreSvc->update(photo, 0, QStringLiteral("BRPreviewWatcher sidecar changed")), __LINE__);
  }
}
