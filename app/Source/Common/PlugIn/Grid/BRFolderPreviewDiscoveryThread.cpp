// Folder picture discovery: the hand-over of key lists to the worker, its passes over them, the
// first photo of a folder, and the stop.
#include "BRFolderPreviewDiscoveryThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMetaObject>
#include <QThread>

#include "BRDiscoveryGapTrace.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "HMUtils.h"
#include "IBRController.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNaturalStringCompare.h"
#include "QVQtPathFilter.h"
#include "QVStandInJournal.h"
#include "QVStandInResults.h"
#include "QVThreadNice.h"

namespace {

std::mutex gInstanceLock;
BRFolderPreviewDiscoveryThread* gInstance = nullptr;  // guarded by gInstanceLock

}  // namespace

BRFolderPreviewDiscoveryThread::BRFolderPreviewDiscoveryThread() : fGapTrace(new BRDiscoveryGapTrace(this)) {
  setObjectName(QStringLiteral("BRFolderPreviewDiscoveryThread"));
}

BRFolderPreviewDiscoveryThread::~BRFolderPreviewDiscoveryThread() = default;

BRFolderPreviewDiscoveryThread* BRFolderPreviewDiscoveryThread::sharedInstance() {
  std::lock_guard<std::mutex> hold(gInstanceLock);
  if (!gInstance) gInstance = new BRFolderPreviewDiscoveryThread();
  return gInstance;
}

int BRFolderPreviewDiscoveryThread::initialize(IBRController* controller, const PreviewCallback& callback) {
  BRFolderPreviewDiscoveryThread* self = sharedInstance();
  std::lock_guard<std::mutex> hold(self->fLock);
  self->fController = controller;
  self->fCallback = callback;
  return 0;
}

void BRFolderPreviewDiscoveryThread::forgetController(IBRController* controller) {
  std::lock_guard<std::mutex> instance(gInstanceLock);
  BRFolderPreviewDiscoveryThread* self = gInstance;
  if (!self) return;
  {
    std::lock_guard<std::mutex> hold(self->fLock);
    if (self->fController != controller) return;
    self->fController = nullptr;
    self->fCallback = nullptr;
    self->fKeys.clear();
    self->fPending = false;
  }
  self->fCancel.store(true);
  std::lock_guard<std::mutex> pass(self->fPassLock);
}

int BRFolderPreviewDiscoveryThread::discover(const QList<QVExploreKey>& keys) {
  {
    std::lock_guard<std::mutex> hold(fLock);
    if (!fController) {
      QVLogEvent(1026, __FILE__, __LINE__);
      return 1026;
    }
  }
  QList<QVExploreKey> kept;
  for (const QVExploreKey& key : keys)
    if (key.isValid() && key.origin() != QVExploreKey::kOriginSync) kept << key;
  if (kept.isEmpty()) return 0;
  fGapTrace->begin();
  fCancel.store(true);
  {
    std::lock_guard<std::mutex> hold(fLock);
    fKeys = std::move(kept);
    fPending = true;
  }
  bool startNow = false;
  {
    std::lock_guard<std::mutex> hold(fLock);
    startNow = !fStarted && !fStop.load();
    if (startNow) fStarted = true;
  }
  if (startNow) start(QThread::InheritPriority);
  fWake.notify_one();
  return 0;
}

int BRFolderPreviewDiscoveryThread::cancel() {
  fCancel.store(true);
  return 0;
}

int BRFolderPreviewDiscoveryThread::callback() const { return fStop.load() || fCancel.load() ? 1007 : 0; }

int BRFolderPreviewDiscoveryThread::shutdown() {
  BRFolderPreviewDiscoveryThread* self = nullptr;
  {
    std::lock_guard<std::mutex> instance(gInstanceLock);
    QVStandInJournal::stopped("BRFolderPreviewDiscoveryThread");
    self = gInstance;
    if (self) {
      self->fCancel.store(true);
      std::lock_guard<std::mutex> hold(self->fLock);
      self->fController = nullptr;
      self->fStop.store(true);
    }
  }
  if (self) {
    self->fWake.notify_one();
    // The gap trace's ticker is the main thread's: it stops there before the instance goes (a timer
    // of an object deleted on another thread fires on it afterwards). The main thread turns its
    // event loop while the program shuts down; the instance lock is not held meanwhile, since calls
    // queued to the main thread take it.
    BRDiscoveryGapTrace* trace = self->fGapTrace;
    if (QThread::currentThread() == trace->thread())
      trace->halt();
    else
      QMetaObject::invokeMethod(
          trace, [trace] { trace->halt(); }, Qt::BlockingQueuedConnection);
  }
  std::lock_guard<std::mutex> instance(gInstanceLock);
  if (gInstance) {
    self = gInstance;
    {
      std::unique_lock<std::mutex> hold(self->fLock);
      self->fFinishedWake.wait(hold, [self] { return !self->fStarted || self->fFinished; });
    }
    self->wait();
    delete self;
    gInstance = nullptr;
  }
  return QVStandInResults::forced("BRFolderPreviewDiscoveryThread::shutdown");
}

void BRFolderPreviewDiscoveryThread::run() {
  // Below the interface thread, whose paints the pictures found here ask for (five steps: three
  // times less weight than it, and still a fair share beside other programs' work).
  QVLowerThreadPriority(5);
  while (!fStop.load()) {
    QList<QVExploreKey> keys;
    {
      std::unique_lock<std::mutex> hold(fLock);
      fWake.wait(hold, [this] { return fPending || fStop.load(); });
      if (fStop.load()) break;
      fCancel.store(false);
      keys = std::move(fKeys);
      fKeys.clear();
      fPending = false;
    }
    {
      std::lock_guard<std::mutex> pass(fPassLock);
      process(keys);
    }
    fPasses.fetch_add(1);
  }
  std::lock_guard<std::mutex> hold(fLock);
  fFinished = true;
  fFinishedWake.notify_all();
}

QString BRFolderPreviewDiscoveryThread::firstPhotoIn(const QString& folder) {
  static const QVQtPathFilter filter;
  QStringList photos;
  QDirIterator entries(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
  for (int read = 0; read < kMaxEntries && entries.hasNext(); ++read) {
    entries.next();
    const QFileInfo info = entries.fileInfo();
    // The catalogue's scan rules: no links (they may lead out of the folder or onto another
    // volume), no pipes, sockets or devices, no subfolders here.
    if (info.isSymLink() || !info.isFile() || info.isHidden()) continue;
    if (filter.isSupported(info.suffix())) photos << info.fileName();
  }
  if (photos.isEmpty()) return {};
  NaturalStringSort(photos, Qt::CaseInsensitive);
  return QDir(folder).filePath(photos.first());
}

int BRFolderPreviewDiscoveryThread::process(const QList<QVExploreKey>& keys) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  int rc = 0;
  int pictured = 0;
  for (const QVExploreKey& key : keys) {
    if (callback() != 0) return 1007;
    {
      // A key the grid's listing gave as anything but a folder is passed over without a read (only
      // folders get a picture here; a key it did not give is read): a folder of 10,000 photos was
      // read item by item on this thread, above the first screen's previews in priority.
      std::lock_guard<std::mutex> hold(fLock);
      BRModelAdaptor* listing = fController ? fController->browseModel() : nullptr;
      ExploreItemType listed = kExploreItemNone;
      if (listing && listing->listedTypeOf(key, &listed) && listed != kExploreItemFolder) continue;
    }
    QVExploreBaseItem* item = nullptr;
    rc = service->readCopy(key, 0x40, &item);
    if (rc != 0) break;
    if (!item) continue;
    const int type = item->type();
    const QString folder = item->path().path();
    item->Release();
    // Albums are not explored; only folders get a picture found here.
    if (type != kExploreItemFolder || folder.isEmpty()) continue;
    BRModelAdaptor* model = nullptr;
    PreviewCallback preview;
    {
      std::lock_guard<std::mutex> hold(fLock);
      model = fController ? fController->browseModel() : nullptr;
      preview = fCallback;
    }
    if (model && model->containerPreviewKey(key).isValid()) continue;
    const QString photoPath = firstPhotoIn(folder);
    if (callback() != 0) return 1007;
    if (photoPath.isEmpty()) continue;
    QVExploreKey photoKey;
    QVExploreBaseItem* photo = nullptr;
    rc = service->keyFromPath(QVQtPath(photoPath), &photoKey);
    if (rc == 0 && photoKey.isValid()) rc = service->readCopy(photoKey, 0x40, &photo);
    if (rc == 0 && (!photo || !QVExploreService::isPhotoAnalog(photo->type()))) {
      // Not catalogued yet: that one file is, and read again.
      if (photo) photo->Release();
      photo = nullptr;
      rc = service->catalogFileSync(QVQtPath(photoPath), &photoKey);
      if (rc == 0 && photoKey.isValid()) rc = service->readCopy(photoKey, 0x40, &photo);
    }
    if (rc != 0) break;
    if (!photo) continue;
    if (model) {
      model->setContainerPreviewKey(key, photoKey);
      model->setAdditionalVisibleKeys(key, photoKey);
      handOver(key);
    }
    ++pictured;
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("sources: folder preview %1 %2").arg(folder, photoPath));
    if (preview) rc = preview(photo);
    photo->Release();
    if (rc != 0) break;
  }
  QV_LOG_EVENT(rc);
  if (rc == 0) {
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("sources: discovery done %1 folders").arg(pictured));
    if (HMUtils::startupTraceEnabled())
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [] {
            std::lock_guard<std::mutex> instance(gInstanceLock);
            if (gInstance && !gInstance->fStop.load()) gInstance->fGapTrace->end();
          },
          Qt::QueuedConnection);
  }
  return rc;
}

void BRFolderPreviewDiscoveryThread::handOver(const QVExploreKey& folder) {
  bool first = false;
  {
    std::lock_guard<std::mutex> hold(fFoundLock);
    first = fFound.isEmpty();
    fFound.append(folder);
  }
  // Queued outside the lock, which the main thread takes; a call still waiting takes this folder
  // too. The shutdown deletes the instance on its own thread: the call finds it again under the
  // instance lock (held by the shutdown until it is gone), so it never runs on a deleted one.
  if (first)
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
          std::lock_guard<std::mutex> instance(gInstanceLock);
          if (gInstance && !gInstance->fStop.load()) gInstance->takeFolders();
        },
        Qt::QueuedConnection);
}

void BRFolderPreviewDiscoveryThread::takeFolders() {
  QList<QVExploreKey> folders;
  {
    std::lock_guard<std::mutex> hold(fFoundLock);
    folders.swap(fFound);
  }
  IBRController* controller = nullptr;
  {
    std::lock_guard<std::mutex> hold(fLock);
    controller = fController;
  }
  if (BRGridController* grid = controller ? controller->gridController() : nullptr)
    grid->containerPhotosChosen(folders);
}
