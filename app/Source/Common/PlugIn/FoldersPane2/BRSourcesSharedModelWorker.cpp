// The shared sources model's active side: the instance and its start, the worker with its scan and
// refresh queues (a folder scanned at most once a second), the catalogue's change messages, folder
// watching (a scan when a watched folder's sub-folders changed) and the two-stage shut-down.
#include <QDir>
#include <QFileInfo>
#include <QMultiMap>
#include <QMutexLocker>
#include <algorithm>
#include <chrono>

#include "BRSourcesSharedModel.h"
#include "QVConfig.h"
#include "QVDevivIzuvara.h"
#include "QVExploreBaseItem.h"
#include "QVExploreDSWatcher.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtPathFilter.h"

namespace {

BRSourcesSharedModel* sSharedModel = nullptr;

// The shortest time between two scans of one folder: a folder changing all the time is scanned
// once a second with all that changed in it.
constexpr int kBRScanIntervalMs = 1000;
std::atomic<int> gBRScanIntervalMs{kBRScanIntervalMs};

// A folder's sub-folders by name, in order: what its rows in the panes come from.
QStringList BRSubfolderNames(const QString& path) {
  return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

void BRWorkerLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

}  // namespace

// The model's place on the catalogue's change bus (the bus holds it by a reference).
class BRSourcesSharedModel::Listener : public QVExploreService::IListener {
 public:
  explicit Listener(BRSourcesSharedModel* model) : fModel(model) {}
  void message(const QList<_QVExploreServiceChange>& changes) override {
    if (BRSourcesSharedModel* model = fModel.load()) model->message(changes);
  }
  void clear() { fModel.store(nullptr); }

 private:
  std::atomic<BRSourcesSharedModel*> fModel;
};

BRSourcesSharedModel::BRSourcesSharedModel() { setObjectName(QStringLiteral("BRSourcesSharedModel")); }

BRSourcesSharedModel::~BRSourcesSharedModel() { clearCache(); }

BRSourcesSharedModel* BRSourcesSharedModel::singleton() { return sSharedModel; }

int BRSourcesSharedModel::initialize() {
  if (!sSharedModel) {
    sSharedModel = new BRSourcesSharedModel();
    QVConfig* config = QVConfig::sharedInstance();
    sSharedModel->loadConfig(config);
    BRSourcesSharedModel* model = sSharedModel;
    config->registerCallback(QString::fromLatin1(kConfigFoldersPaneModel),
                             [model](QVConfig* c) { model->loadConfig(c); });
  }
  if (!sSharedModel->isRunning()) {
    // A service already signed in is online from the start: its devices are built first.
    if (QVDevivIzuvara::sharedInstance()->canBrowseDevices()) sSharedModel->cloudScanRequested = true;
    sSharedModel->start();
  }
  return 0;
}

void BRSourcesSharedModel::start() {
  // A new run after a shut-down (the catalogue started again in this process) begins afresh.
  wait();
  stopping = false;
  stopHint = false;
  clearCache();
  {
    QMutexLocker lock(&watchMutex);
    watchList.clear();
    watchedPaths.clear();
  }
  {
    QMutexLocker lock(&updateMutex);
    updateQueue.clear();
  }
  {
    QMutexLocker lock(&scanMutex);
    scanQueue.clear();
    nextScan.clear();
  }
  {
    QMutexLocker lock(&listingMutex);
    scannedSubfolders.clear();
  }
  if (listener) {  // the bus of a catalogue since stopped may still hold it
    listener->clear();
    listener->Release();
  }
  listener = new Listener(this);
  QVExploreService* service = QVExploreService::sharedInstance();
  service->addListener(listener, 0);
  service->dataSourceWatcher()->addObserver(this);
  QThread::start(QThread::InheritPriority);
}

void BRSourcesSharedModel::loadConfig(QVConfig* config) {
  if (config)
    logLevel = config->valueInt(QString::fromLatin1(kConfigFoldersPaneModel),
                                QString::fromLatin1(kConfigFoldersPaneModelLogLevel), 0);
}

void BRSourcesSharedModel::wake() {
  std::lock_guard<std::mutex> lock(waitMutex);
  waitCondition.notify_all();
}

bool BRSourcesSharedModel::threadWorkToDo() {
  {
    QMutexLocker lock(&scanMutex);
    if (!scanQueue.isEmpty()) return true;
  }
  QMutexLocker lock(&updateMutex);
  return !updateQueue.isEmpty();
}

void BRSourcesSharedModel::setScanIntervalForTesting(int ms) {
  gBRScanIntervalMs.store(ms > 0 ? ms : kBRScanIntervalMs);
}

bool BRSourcesSharedModel::dueWork(std::chrono::steady_clock::time_point* next) {
  {
    QMutexLocker lock(&updateMutex);
    if (!updateQueue.isEmpty()) return true;
  }
  const auto now = std::chrono::steady_clock::now();
  QMutexLocker lock(&scanMutex);
  for (const QString& guid : std::as_const(scanQueue)) {
    const auto due = nextScan.constFind(guid);
    if (due == nextScan.constEnd() || due.value() <= now) return true;
    if (*next == std::chrono::steady_clock::time_point{} || due.value() < *next) *next = due.value();
  }
  return false;
}

void BRSourcesSharedModel::run() {
  while (!stopping.load()) {
    if (stopHint.load()) break;
    busy = true;
    if (cloudScanRequested.exchange(false)) scanCloudSyncClients();
    doScans();
    updateModel();
    std::unique_lock<std::mutex> lock(waitMutex);
    // Producers queue first and then wake under this mutex: no wake-up is missed. A scan queued
    // for a folder scanned within the second ends the wait when it is due.
    std::chrono::steady_clock::time_point next{};
    if (!dueWork(&next) && !cloudScanRequested.load()) {
      busy = false;
      idleCondition.notify_all();
      while (!stopping.load() && !stopHint.load() && !cloudScanRequested.load()) {
        next = {};
        if (dueWork(&next)) break;
        if (next == std::chrono::steady_clock::time_point{})
          waitCondition.wait(lock);
        else
          waitCondition.wait_until(lock, next);
      }
    }
  }
  std::lock_guard<std::mutex> lock(waitMutex);
  busy = false;
  idleCondition.notify_all();
}

bool BRSourcesSharedModel::waitIdle(int ms) {
  std::unique_lock<std::mutex> lock(waitMutex);
  return idleCondition.wait_for(lock, std::chrono::milliseconds(ms),
                                [this] { return (!busy.load() && !threadWorkToDo()) || !isRunning(); });
}

void BRSourcesSharedModel::doScans() {
  // The folders due now; those scanned within the last second stay queued until their time.
  QStringList scans;
  {
    QMutexLocker lock(&scanMutex);
    const auto now = std::chrono::steady_clock::now();
    for (auto it = nextScan.begin(); it != nextScan.end();) it = it.value() <= now ? nextScan.erase(it) : ++it;
    for (qsizetype i = 0; i < scanQueue.size();) {
      if (nextScan.contains(scanQueue[i])) {
        ++i;
        continue;
      }
      nextScan.insert(scanQueue[i], now + std::chrono::milliseconds(gBRScanIntervalMs.load()));
      scans.append(scanQueue.takeAt(i));
    }
  }
  if (scans.isEmpty()) return;
  QVLogUTF8("BRSourcesSharedModel: %d scans to perform.\n", int(scans.size()));
  for (const QString& guid : scans) {
    if (stopping.load()) return;
    BRWorkerLog(scan(guid), __FILE__, __LINE__);
  }
}

void BRSourcesSharedModel::updateModel() {
  QStringList updates;
  {
    QMutexLocker lock(&updateMutex);
    updates.swap(updateQueue);
  }
  if (!updates.isEmpty() && logLevel.load() > 1)
    QVLogUTF8("BRSourcesSharedModel: %d updates to perform.\n", int(updates.size()));
  for (const QString& guid : updates) {
    if (stopping.load()) return;
    BRWorkerLog(updateModelNode(guid), __FILE__, __LINE__);
  }
}

int BRSourcesSharedModel::scan(const QString& guid) {
  log(1, "BRSourcesSharedModel: Scanning %s.\n", guid);
  ++scansDone;
  QVExploreService* service = QVExploreService::sharedInstance();
  QVExploreBaseItem* item = nullptr;
  int rc = service->readCopy(guid, 64, &item);
  if (rc != 0) {
    BRWorkerLog(rc, __FILE__, __LINE__);
    return rc;
  }
  if (!item || item->isRemoved()) {
    if (item) item->Release();
    log(0, "BRSourcesSharedModel::scan() ExploreService has no object for %s.\n", guid);
    removeNodeAndTell(guid, true);
    QV_LOG_EVENT(1016);
    return 1016;
  }
  const bool folder = item->type() == kExploreItemFolder;
  QVQtPath path;
  {
    QVExploreItemLocker lock(item);
    path = item->path();
  }
  item->Release();
  if (!folder) return 0;
  if (!service->isVolumeOnline(path)) {
    log(0, "BRSourcesSharedModel::scan() Scan requested for guid that is not online %s.\n", guid);
    return 0;
  }
  {
    // Read before the listing: a folder made while it runs differs from this and is scanned again.
    const QStringList subfolders = BRSubfolderNames(path.path());
    QMutexLocker lock(&listingMutex);
    scannedSubfolders.insert(guid, subfolders);
  }
  QVExploreKey key;
  rc = listFolder(
      path, [this] { return stopping.load(); }, &key);
  if (rc == 1007) return rc;
  // A listing that failed part-way (a folder removed under it) still leaves the folder to refresh.
  BRWorkerLog(rc, __FILE__, __LINE__);
  const int refreshed = updateModelFromResults(guid, path);
  if (rc == 0) rc = refreshed;
  BRWorkerLog(rc, __FILE__, __LINE__);
  return rc;
}

int BRSourcesSharedModel::updateModelFromResults(const QString& parentGuid, const QVQtPath&) {
  // The listing made the sub-folders known: each is refreshed (a folder before what lies in it),
  // then the folder itself, whose children they are.
  const int rc = updateModelNode(parentGuid);
  QStringList children;
  getChildren(parentGuid, children);
  for (const QString& child : children) {
    if (stopping.load()) break;
    BRWorkerLog(updateModelNode(child), __FILE__, __LINE__);
  }
  return rc;
}

void BRSourcesSharedModel::scanCloudSyncClients() {
  // Signed out there is no device. Signed in: each other device of the account gets a node
  // holding the roots it publishes (the catalogue's folders of the service).
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  QVExploreService* service = QVExploreService::sharedInstance();
  if (engine && service && engine->canBrowseDevices()) {
    QMultiMap<QString, QString> roots;  // client GUID → root folder GUIDs
    for (const auto& [guid, item] : engine->mirroredItems())
      if (item.root && service->isFolder(item.key)) roots.insert(item.client, guid);
    QList<QPair<QString, QVDevivIzuvara::ClientData>> clients;
    BRWorkerLog(engine->getClients(clients), __FILE__, __LINE__);
    const QString self = engine->clientGUID();
    for (const auto& [client, record] : std::as_const(clients)) {
      if (stopping.load()) break;
      if (client == self) continue;
      bool created = false;
      Node* node = getOrCreateNode(client, created);
      if (!node) continue;
      log(1, "BRSourcesSharedModel::scanCloudSyncClients() Updating client %s.\n", client);
      std::vector<QString> added;
      {
        QMutexLocker lock(&node->nodeLock);
        for (const QString& root : roots.values(client))
          if (std::find(node->children.begin(), node->children.end(), root) == node->children.end())
            added.push_back(root);
        node->name = record.name.isEmpty() ? client : record.name;
        node->cloudProxy = true;
        node->cloudClient = true;
        node->online = true;
        node->deviceType = record.deviceType;
        node->children.insert(node->children.end(), added.begin(), added.end());
      }
      node->Release();
      emit resultReady(client);
      for (const QString& root : added) requestUpdate(root);
    }
  }
  emit syncOnline();
}

void BRSourcesSharedModel::message(const QList<_QVExploreServiceChange>& changes) {
  if (stopHint.load() || stopping.load()) return;
  bool queued = false;
  {
    QMutexLocker lock(&updateMutex);
    QVExploreService* service = QVExploreService::sharedInstance();
    for (const _QVExploreServiceChange& change : changes) {
      if (change.itemType == kExploreItemFolder &&
          (change.kind == _QVExploreServiceChange::kAdded || change.kind == _QVExploreServiceChange::kChanged ||
           change.kind == _QVExploreServiceChange::kRemoved)) {
        QStringList guids;
        if (!change.guid.isEmpty()) guids << change.guid;
        for (const QVExploreKey& key : change.keys) {
          QString guid;
          if (service->guidForKey(key, &guid) == 0 && !guid.isEmpty() && !guids.contains(guid)) guids << guid;
        }
        for (const QString& guid : guids)
          if (!updateQueue.contains(guid)) {
            updateQueue.append(guid);
            queued = true;
          }
      } else if (change.kind == 102 || change.kind == 103 || change.kind == 105 || change.kind == 112) {
        cloudScanRequested = true;
        queued = true;
      }
    }
  }
  if (queued) wake();
}

void BRSourcesSharedModel::folderChanged(const QVQtPath& folder) {
  if (stopHint.load() || stopping.load() || folder.path() == QLatin1String("/")) return;
  if (QVQtPathFilter::isDirectoryFiltered(folder.path())) return;
  // A watched folder that is gone: its parent is listed again, which takes it out of the catalogue.
  if (!QFileInfo(folder.path()).isDir()) {
    QString parent;
    if (getGuid(QVQtPath(QFileInfo(folder.path()).path(), true), parent)) requestScan(parent);
  }
  // The folder is listed again when its sub-folders changed: those the watcher's pass found become
  // folders of the catalogue, then the folder and they are refreshed. Photos and other files come
  // and go without a scan.
  QString guid;
  if (getGuid(folder, guid) && subfoldersChanged(guid, folder.path())) requestScan(guid);
}

bool BRSourcesSharedModel::subfoldersChanged(const QString& guid, const QString& path) {
  const QStringList now = BRSubfolderNames(path);
  QMutexLocker lock(&listingMutex);
  const auto seen = scannedSubfolders.constFind(guid);
  return seen == scannedSubfolders.constEnd() || seen.value() != now;
}

void BRSourcesSharedModel::requestScan(const QString& guid) {
  if (guid.isEmpty()) return;
  {
    QMutexLocker lock(&scanMutex);
    if (scanQueue.contains(guid)) return;
    scanQueue.append(guid);
  }
  wake();
}

bool BRSourcesSharedModel::cancelScan(const QString& guid) {
  QMutexLocker lock(&scanMutex);
  return scanQueue.removeOne(guid);
}

void BRSourcesSharedModel::requestUpdate(const QString& guid) {
  if (guid.isEmpty()) return;
  {
    QMutexLocker lock(&updateMutex);
    if (updateQueue.contains(guid)) return;
    updateQueue.append(guid);
  }
  wake();
}

void BRSourcesSharedModel::requestCloudScan() {
  cloudScanRequested = true;
  wake();
}

bool BRSourcesSharedModel::cancelUpdate(const QString& guid) {
  QMutexLocker lock(&updateMutex);
  return updateQueue.removeOne(guid);
}

int BRSourcesSharedModel::watch(const QString& guid) {
  QMutexLocker lock(&watchMutex);
  // Counted: two panes showing one folder each keep it watched until both let it go.
  if (const int count = watchList.value(guid); count > 0) {
    watchList.insert(guid, count + 1);
    return 0;
  }
  QVQtPath path;
  if (!getPath(guid, path) || path.isEmpty()) return 0;
  const int rc = QVExploreService::sharedInstance()->dataSourceWatcher()->watch(path);
  if (rc != 0) {
    BRWorkerLog(rc, __FILE__, __LINE__);
    return rc;
  }
  watchList.insert(guid, 1);
  watchedPaths.insert(guid, path);
  log(1, "BRSourcesSharedModel: Now watching %s.\n", path.path());
  return 0;
}

int BRSourcesSharedModel::unwatch(const QString& guid) {
  QMutexLocker lock(&watchMutex);
  const int count = watchList.value(guid);
  if (count <= 0) return 0;
  if (count > 1) {
    watchList.insert(guid, count - 1);
    return 0;
  }
  // The path it was watched by: the folder may be gone from the catalogue by now.
  const QVQtPath path = watchedPaths.value(guid);
  if (!path.isEmpty())
    BRWorkerLog(QVExploreService::sharedInstance()->dataSourceWatcher()->unwatch(path), __FILE__, __LINE__);
  log(1, "BRSourcesSharedModel: No longer watching %s.\n", path.path());
  watchList.remove(guid);
  watchedPaths.remove(guid);
  return 0;
}

bool BRSourcesSharedModel::isWatched(const QString& guid) {
  QMutexLocker lock(&watchMutex);
  return watchList.value(guid) > 0;
}

void BRSourcesSharedModel::hintShutdown() {
  stopHint = true;
  wake();
}

int BRSourcesSharedModel::shutdown() {
  if (stopping.exchange(true)) return 0;
  QVLogUTF8("BRSourcesSharedModel: clearing watch list.\n");
  QVExploreService* service = QVExploreService::sharedInstance();
  if (listener) {
    listener->clear();
    service->removeListener(listener);
    listener->Release();
    listener = nullptr;
  }
  QVExploreDSWatcher* watcher = service->dataSourceWatcher();
  watcher->removeObserver(this);
  {
    QMutexLocker lock(&watchMutex);
    for (auto it = watchList.cbegin(); it != watchList.cend(); ++it) {
      const QVQtPath path = watchedPaths.value(it.key());
      if (it.value() > 0 && !path.isEmpty()) BRWorkerLog(watcher->unwatch(path), __FILE__, __LINE__);
      QMutexLocker queue(&updateMutex);
      updateQueue.removeAll(it.key());
    }
    watchList.clear();
    watchedPaths.clear();
  }
  wake();
  QVLogUTF8("BRSourcesSharedModel: Waiting for thread to finish.\n");
  wait();
  QVLogUTF8("BRSourcesSharedModel: shutdown complete.\n");
  return 0;
}
