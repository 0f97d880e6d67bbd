// The reprocess thread: passes over the queued photos, each dropping the photo's stale disk-cache
// entries and handing the grid's photos to the model for a new render on the main thread.
#include "BRComputeQueue.h"

#include <QMetaObject>
#include <QSet>

#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "HMConstants.h"
#include "IBRController.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"

namespace {

// The catalogue read level of a photo's item as the pass reads it.
constexpr int32_t kBRComputeQueueReadLevel = 64;

void BRComputeQueueLog(int rc, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, line);
}

}  // namespace

BRComputeQueue::BRComputeQueue(IBRController* controller, QObject* context)
    : fController(controller), fContext(context) {
  fPresets = QVNDService::sharedInstanceAddRef();
}

BRComputeQueue::~BRComputeQueue() {
  shutdown();
  if (fPresets) fPresets->Release();
}

void BRComputeQueue::start() {
  if (fThread.joinable() || fStop.load()) return;
  fThread = std::thread([this] { run(); });
}

bool BRComputeQueue::isRunning() const { return fThread.joinable(); }

void BRComputeQueue::add(const QString& guid) {
  {
    std::lock_guard<std::mutex> hold(fQueueLock);
    fQueue.push_back(guid);
  }
  fWake.notify_all();
}

void BRComputeQueue::skip(const QString& guid) {
  std::lock_guard<std::mutex> hold(fQueueLock);
  fSkips.insert(guid);
}

void BRComputeQueue::removeSkip(const QString&) { std::lock_guard<std::mutex> hold(fQueueLock); }

void BRComputeQueue::pause(bool) {}

void BRComputeQueue::shutdown() {
  {
    std::lock_guard<std::mutex> hold(fQueueLock);
    fStop.store(true);
  }
  fWake.notify_all();
  if (fThread.joinable()) fThread.join();
}

QStringList BRComputeQueue::pending() const {
  std::lock_guard<std::mutex> hold(fQueueLock);
  return QStringList(fQueue.begin(), fQueue.end());
}

QStringList BRComputeQueue::skipped() const {
  std::lock_guard<std::mutex> hold(fQueueLock);
  return QStringList(fSkips.begin(), fSkips.end());
}

void BRComputeQueue::run() {
  while (!fStop.load()) {
    {
      // Idle, the thread sleeps until a photo is queued or the queue shuts down: no polling.
      std::unique_lock<std::mutex> hold(fQueueLock);
      fWake.wait(hold, [this] { return !fQueue.empty() || fStop.load(); });
    }
    if (fStop.load()) break;
    process();
  }
}

void BRComputeQueue::process() {
  QVExploreService* catalogue = QVExploreService::sharedInstanceAddRef();
  if (!catalogue) return;
  QVRef<QVExploreService> catalogueRef(catalogue);
  if (!fPresets) return;
  std::vector<QString> taken;
  std::unordered_set<QString> skips;
  {
    std::lock_guard<std::mutex> hold(fQueueLock);
    taken.swap(fQueue);
    if (!taken.empty()) skips.swap(fSkips);
  }
  for (const QString& guid : taken) {
    if (fStop.load()) return;
    if (skips.count(guid)) continue;
    if (fBeforeEach) fBeforeEach(guid);
    processOne(guid);
  }
}

void BRComputeQueue::processOne(const QString& guid) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QVExploreBaseItem* read = nullptr;
  const int rc = catalogue->readCopy(guid, kBRComputeQueueReadLevel, &read);
  BRComputeQueueLog(rc, __LINE__);
  if (!read) return;
  QVRef<QVExploreBaseItem> item(read);
  QVExploreKey key;
  {
    QVExploreItemLocker lock(read);
    key = read->key();
  }
  QString settingsId;
  QVNDPresetWrapper* settings = nullptr;
  const int found = fPresets->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), false, settings);
  BRComputeQueueLog(found, __LINE__);
  if (settings) {
    settingsId = settings->uuid();
    settings->Release();
  }
  fController->removePhotoUserRefsFromDiskCaches(key, settingsId);
  // Whether the grid shows the photo is the grid's to answer, on its own thread; the render is
  // asked for there too, queued behind whatever the grid does now.
  IBRController* controller = fController;
  QMetaObject::invokeMethod(
      fContext,
      [controller, item, key] {
        if (controller->isShutdown()) return;
        BRGridController* grid = controller->gridController();
        BRModelAdaptor* model = controller->browseModel();
        if (!grid || !model || !grid->gridKeysContains(key)) return;
        // The grid's own profile too when it has none: its cells take only an untransformed picture.
        QSet<QString> profiles = grid->allDisplayProfiles();
        profiles.insert(grid->displayProfile());
        BRComputeQueueLog(model->processPreview(item.get(), profiles, {}), __LINE__);
      },
      Qt::QueuedConnection);
}
