// The catalogue service's volume listeners (a volume's coming or going also reaches the change
// listeners, for each catalogued root on it) and its look for new volumes.
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <mutex>

#include "QVCatalogVolumes.h"
#include "QVExploreDSWatcher.h"
#include "QVExploreService.h"
#include "QVExploreServiceState.h"

namespace {

// The service is one per process: its listeners live beside it.
QMutex gExploreSourcesLock;
QList<IQVExploreDataSourceOnlineListener*> gExploreSourcesListeners;
std::atomic<int> gExploreSourcesLookups{0};

}  // namespace

void QVExploreService::addDataSourceStateListener(IQVExploreDataSourceOnlineListener* listener) {
  QMutexLocker lock(&gExploreSourcesLock);
  if (listener && !gExploreSourcesListeners.contains(listener)) gExploreSourcesListeners.append(listener);
}

void QVExploreService::removeDataSourceStateListener(IQVExploreDataSourceOnlineListener* listener) {
  QMutexLocker lock(&gExploreSourcesLock);
  gExploreSourcesListeners.removeAll(listener);
}

int QVExploreService::dataSourceStateListenerCount() const {
  QMutexLocker lock(&gExploreSourcesLock);
  return int(gExploreSourcesListeners.size());
}

void QVExploreService::notifyDataSource(const QVQtPath& path, bool online) {
  {
    // Told under the lock, so a listener being removed is never called after its removal.
    QMutexLocker lock(&gExploreSourcesLock);
    for (IQVExploreDataSourceOnlineListener* listener : gExploreSourcesListeners) {
      if (online)
        listener->dataSourceOnline(path);
      else
        listener->dataSourceOffline(path);
    }
  }
  // The change listeners hear of every catalogued root on the volume, one change each.
  QList<QVExploreKey> roots;
  if (path.isEmpty() || getRootCatalogedFolders(&roots) != 0) return;
  const QString mount = QDir::cleanPath(path.path());
  QList<_QVExploreServiceChange> changes;
  for (const QVExploreKey& root : roots) {
    QVQtPath rootPath;
    if (pathFromKey(root, &rootPath) != 0) continue;
    const QString at = QDir::cleanPath(rootPath.path());
    const bool within = at == mount || mount == QLatin1String("/") || at.startsWith(mount + QLatin1Char('/'));
    if (!within) continue;
    _QVExploreServiceChange change;
    change.kind = online ? _QVExploreServiceChange::kVolumeOnline : _QVExploreServiceChange::kVolumeOffline;
    change.itemType = kExploreItemFolder;
    change.keys = {root};
    guidForKey(root, &change.guid);
    changes.append(change);
  }
  if (!changes.isEmpty()) ExploreAnnounce(std::move(changes));
}

void QVExploreService::postChangesForTesting(const QList<_QVExploreServiceChange>& changes) {
  QList<_QVExploreServiceChange> batch = changes;
  ExploreAnnounce(std::move(batch));
}

void QVExploreService::lookForNewSources() { ++gExploreSourcesLookups; }

int QVExploreService::lookForNewSourcesCount() const { return gExploreSourcesLookups.load(); }

QVExploreDSWatcher* QVExploreService::dataSourceWatcher() {
  QVExploreServiceState& state = TheExploreState();
  std::unique_lock<std::shared_mutex> hold(state.lock);
  if (!state.watcher) {
    state.watcher = std::make_unique<QVExploreDSWatcher>();
    state.watcher->setCatalogerPaused(state.catalogerPaused || !state.catalogEnabled);
  }
  return state.watcher.get();
}

namespace {

// Tells the watcher and the loader's queue whether the cataloguer may run now. The loader reads
// the flags under its queue's lock before it waits, so taking that lock here before the wake-up
// means the loader either sees the new flags or is already waiting for this wake-up.
void ExploreApplyCatalogerState(QVExploreServiceState& state) {
  if (state.watcher) state.watcher->setCatalogerPaused(state.catalogerPaused || !state.catalogEnabled);
  { std::lock_guard<std::mutex> queue(state.loaderLock); }
  state.loaderWake.notify_all();
}

}  // namespace

void QVExploreService::pauseCataloger() {
  QVExploreServiceState& state = TheExploreState();
  std::unique_lock<std::shared_mutex> hold(state.lock);
  state.catalogerPaused = true;
  ExploreApplyCatalogerState(state);
}

void QVExploreService::resumeCataloger() {
  QVExploreServiceState& state = TheExploreState();
  std::unique_lock<std::shared_mutex> hold(state.lock);
  state.catalogerPaused = false;
  ExploreApplyCatalogerState(state);
}

void QVExploreService::enableCatalog(bool enable) {
  QVExploreServiceState& state = TheExploreState();
  std::unique_lock<std::shared_mutex> hold(state.lock);
  state.catalogEnabled = enable;
  ExploreApplyCatalogerState(state);
}

void QVExploreService::pauseWatchers() { dataSourceWatcher()->setPaused(true); }

void QVExploreService::resumeWatchers() { dataSourceWatcher()->setPaused(false); }

void QVExploreService::resumeCatalogWatchers() {
  resumeCataloger();
  resumeWatchers();
}

void QVExploreService::addVolumeForTesting(const QString& root, const QString& uuid) {
  QVCatalogVolumes::addMountForTesting({root, uuid, QFileInfo(root).fileName()});
}
