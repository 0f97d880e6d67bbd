// The sync-devices overview: one folder for each other device that publishes roots, each holding
// those roots; built on open, at a message of the service and on the thread pool.
#include "BRTopDevivIzuvaraViewStrategy.h"

#include <QThreadPool>

#include "BRDevivIzuvaraDeviceFolders.h"
#include "BRViewLocation.h"
#include "IBRController.h"
#include "QVDevivIzuvara.h"
#include "QVExploreFolder.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVExploreServiceChange.h"
#include "QVLog.h"

namespace {

// Stores one folder item per remote device in the catalogue under the overview's key, lists these
// folders in the container and records each one's roots in the shared BRDevivIzuvaraDeviceFolders.
// initializeVirtualFolders() does this both for open() and for the pool tasks that
// exploreMessage() starts. The overview's key is kept in a static, so topViewKey() can answer
// without an instance. The destructor waits for outstanding tasks before it clears that shared
// state.
constexpr char kDevicesContext[] = "BRTopDevivIzuvaraViewStrategy";

std::mutex sTopKeyLock;
QVExploreKey sTopDevivIzuvaraViewKey;  // guarded by sTopKeyLock

// Passes over 0 and 1007, so a call's result can be handed in untested.
void BRDevicesLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

}  // namespace

BRTopDevivIzuvaraViewStrategy::BRTopDevivIzuvaraViewStrategy(IBRController* controller)
    : BROverviewViewStrategy(controller, QString::fromUtf8(QVDevivIzuvara::kMarketingName),
                             QLatin1String(kDevicesContext)) {}

QVExploreKey BRTopDevivIzuvaraViewStrategy::viewKey() {
  // The container is registered on first use; its key then names the devices overview for the
  // sync strategies too.
  const QVExploreKey key = BROverviewViewStrategy::viewKey();
  // An invalid key leaves the stored one in place.
  if (key.isValid()) {
    std::lock_guard<std::mutex> lock(sTopKeyLock);
    sTopDevivIzuvaraViewKey = key;
  }
  return key;
}

BRTopDevivIzuvaraViewStrategy::~BRTopDevivIzuvaraViewStrategy() {
  // Raised before the wait, so that tasks still queued return from run() at once and
  // startBuildTask() counts no new ones.
  mGoing.store(true);
  std::unique_lock<std::mutex> lock(mTasksLock);
  mTasksDone.wait(lock, [this] { return mTasks == 0; });
  lock.unlock();
  std::lock_guard<std::mutex> keyLock(sTopKeyLock);
  // The static may by now hold another instance's key; only the strategy whose container it names
  // resets it and the shared folders.
  if (mContainer.isKey(sTopDevivIzuvaraViewKey)) {
    sTopDevivIzuvaraViewKey = QVExploreKey();
    BRDevivIzuvaraDeviceFolders::shared().clearAll();
  }
}

QVExploreKey BRTopDevivIzuvaraViewStrategy::topViewKey() {
  std::lock_guard<std::mutex> lock(sTopKeyLock);
  return sTopDevivIzuvaraViewKey;
}

bool BRTopDevivIzuvaraViewStrategy::isContainerLocal(const QVExploreKey& key) {
  QVExploreService* service = QVExploreService::sharedInstance();
  bool local = false;
  if (service) BRDevicesLog(service->isLocal(key, &local), __FILE__, __LINE__);
  return service && local;
}

int BRTopDevivIzuvaraViewStrategy::initializeVirtualFolders() {
  // Held to the end of the run: looking a folder up and creating it are separate steps, so two
  // runs side by side could each miss a client's folder and each make one.
  std::lock_guard<std::mutex> runs(mFoldersMutex);
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  // This is no failure, and the container keeps the entries it had.
  if (!engine || !engine->canBrowseDevices()) return 0;
  const QVExploreKey top = viewKey();
  if (!top.isValid()) return 0;
  QList<QVExploreKey> roots;
  int rc = engine->getPublishedRoots(roots);
  if (rc != 0) {
    BRDevicesLog(rc, __FILE__, __LINE__);
    return rc;
  }
  const QString self = engine->clientGUID();
  BRDevivIzuvaraDeviceFolders& folders = BRDevivIzuvaraDeviceFolders::shared();
  QList<QVExploreKey> devices;
  for (const QVExploreKey& root : std::as_const(roots)) {
    QVExploreBaseItem* item = nullptr;
    BRDevicesLog(service->readCopy(root, QVExploreService::kReadNoDisk, &item), __FILE__, __LINE__);
    // A root that cannot be read is passed over; the others still get their folders.
    if (!item) continue;
    QString client;
    {
      QVExploreItemLocker lock(item);
      client = item->devivIzuvaraClientGuid();
    }
    item->Release();
    // Declared anew for each root: an empty id marks a client the account does not know, and a
    // record carried over from the previous root could let such a client pass.
    QVDevivIzuvara::ClientData record;
    BRDevicesLog(engine->getClientData(client, false, record), __FILE__, __LINE__);
    // Only another device that the account knows gets a folder; this machine's roots get none.
    if (record.id.isEmpty() || client == self) continue;
    QVExploreBaseItem* folder = nullptr;
    // The client's guid is also its folder's guid, so a device's second root finds the folder
    // stored for the first.
    BRDevicesLog(service->readCopy(client, QVExploreService::kReadNoDisk, &folder), __FILE__, __LINE__);
    if (!folder) {
      folder = new QVExploreFolder();
      QVExploreItemLocker lock(folder);
      folder->setGuid(client);
      folder->setVirtual(true);
      folder->setName(record.name.isEmpty() ? client : record.name);
    }
    {
      // The overview's container of this run holds it.
      QVExploreItemLocker lock(folder);
      folder->setParentKey(top);
    }
    rc = service->update(folder, 0, QLatin1String(kDevicesContext));
    BRDevicesLog(rc, __FILE__, __LINE__);
    QVExploreKey device;
    {
      // Read only after update(); a device whose folder was not stored or has no valid key is left
      // out, which does not show in the return value.
      QVExploreItemLocker lock(folder);
      device = folder->key();
    }
    folder->Release();
    if (rc != 0 || !device.isValid()) continue;
    folders.addChild(device, root);
    folders.keepOnly(device, roots);
    // A device comes up once for each root it publishes: roots A1, B1, A2 give the devices A, B
    // and not A, B, A.
    if (!devices.contains(device)) devices.append(device);
  }
  mContainer.setEntries(devices);
  return 0;
}

int BRTopDevivIzuvaraViewStrategy::open(BRViewLocation* where) {
  if (!QVExploreService::sharedInstance()) return 1063;
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  if (engine) {
    const int rc = initializeVirtualFolders();
    // 1007 does not stop the opening; the location is still set below.
    if (rc != 0 && rc != 1007) {
      BRDevicesLog(rc, __FILE__, __LINE__);
      return rc;
    }
  }
  const QVExploreKey key = viewKey();
  if (where) where->setKey(key, BRViewLocation::kDevivIzuvaraDevices);
  // Reached only when nothing failed above, so an early return leaves both switches as they were.
  // deactivate() sets them back.
  if (engine) engine->setShowingSyncedContent(true);
  if (mController) mController->setPreviewModeEnabled(false);
  return 0;
}

void BRTopDevivIzuvaraViewStrategy::deactivate() {
  if (QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance()) engine->setShowingSyncedContent(false);
  if (mController) mController->setPreviewModeEnabled(true);
}

bool BRTopDevivIzuvaraViewStrategy::changeViewTypes(QVExploreSearchNode* node, BRViewStrategyType& type) {
  BRViewLocation* where = location();
  // A search started at this location is not kept here; it goes on to the base class's choice.
  if (where && where->type() == BRViewLocation::kDevivIzuvaraDevices && mContainer.isKey(where->key()) &&
      !(mController && mController->isSearch(node))) {
    type = kBRViewStrategyTopDevivIzuvara;
    return true;
  }
  return BROverviewViewStrategy::changeViewTypes(node, type);
}

bool BRTopDevivIzuvaraViewStrategy::buildBreadcrumbs(BRBreadcrumbMgr* mgr) {
  return singleBreadcrumb(mgr, viewKey(), QString::fromUtf8(QVDevivIzuvara::kMarketingName));
}

void BRTopDevivIzuvaraViewStrategy::exploreMessage(const _QVExploreServiceChange& change) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return;
  if (change.kind == _QVExploreServiceChange::kChanged && (change.hints & kHintSyncPublished)) {
    bool added = false;
    for (const QVExploreKey& key : change.keys)
      if (!isContainerLocal(key)) added = mContainer.addEntry(key) || added;
    if (added) relistEntries(100);
  } else if (change.kind == kChangeSyncItemArrived) {
    QVExploreBaseItem* item = nullptr;
    BRDevicesLog(service->readCopy(change.guid, QVExploreService::kReadNoDisk, &item), __FILE__, __LINE__);
    if (!item) return;
    QString client;
    {
      QVExploreItemLocker lock(item);
      client = item->devivIzuvaraClientGuid();
    }
    item->Release();
    // An item of another device whose folder is not made yet: the folders are built again.
    if (client.isEmpty() || client == QVDevivIzuvara::sharedInstance()->clientGUID()) return;
    QVExploreBaseItem* device = nullptr;
    BRDevicesLog(service->readCopy(client, QVExploreService::kReadNoDisk, &device), __FILE__, __LINE__);
    // A hit means the device already has its folder, so nothing is rebuilt and only the reference
    // is given back.
    if (device)
      device->Release();
    else
      startBuildTask();
  } else if (change.kind == kChangeSyncOnline) {
    startBuildTask();
  } else if (change.kind == kChangeSyncDeviceRemoved) {
    QVExploreBaseItem* device = nullptr;
    BRDevicesLog(service->readCopy(change.guid, QVExploreService::kReadNoDisk, &device), __FILE__, __LINE__);
    if (!device) return;
    // Copied out under the lock, because the key is still needed after the reference is released.
    QVExploreKey key;
    {
      QVExploreItemLocker lock(device);
      key = device->key();
    }
    device->Release();
    // The device is taken out of three places: the shared child lists, the container and the
    // catalogue.
    BRDevivIzuvaraDeviceFolders::shared().clear(key);
    mContainer.removeEntry(key);
    BRDevicesLog(service->remove(key, QLatin1String(kDevicesContext), false), __FILE__, __LINE__);
  }
}

void BRTopDevivIzuvaraViewStrategy::startBuildTask() {
  {
    std::lock_guard<std::mutex> lock(mTasksLock);
    // The test and the count share one hold of the lock, so either the destructor sees this task
    // in mTasks or this call sees mGoing.
    if (mGoing.load()) return;
    ++mTasks;
  }
  // Started only after it was counted, since the task may finish and lower the count before
  // start() returns.
  QThreadPool::globalInstance()->start(new BuildVirtualFoldersTask(this));
}

BRTopDevivIzuvaraViewStrategy::BuildVirtualFoldersTask::BuildVirtualFoldersTask(
    BRTopDevivIzuvaraViewStrategy* strategy) {
  // The count drops in the task's destructor, so the strategy's wait ends only because the pool
  // deletes each finished task.
  setAutoDelete(true);
  fStrategy.store(strategy, std::memory_order_release);
}

BRTopDevivIzuvaraViewStrategy::BuildVirtualFoldersTask::~BuildVirtualFoldersTask() {
  BRTopDevivIzuvaraViewStrategy* strategy = fStrategy.load(std::memory_order_acquire);
  // Notifying with the lock held keeps mTasksDone alive for the call: the waiting destructor must
  // take the lock again before it can go on.
  std::lock_guard<std::mutex> lock(strategy->mTasksLock);
  --strategy->mTasks;
  strategy->mTasksDone.notify_all();
}

void BRTopDevivIzuvaraViewStrategy::BuildVirtualFoldersTask::run() {
  BRTopDevivIzuvaraViewStrategy* strategy = fStrategy.load(std::memory_order_acquire);
  // Leaving early is enough here, as the task's destructor still lowers the count.
  if (strategy->mGoing.load()) return;
  BRDevicesLog(strategy->initializeVirtualFolders(), __FILE__, __LINE__);
}
